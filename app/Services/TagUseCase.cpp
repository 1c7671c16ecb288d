/*
 * Passes tag reads and writes to the tag repository. For every write that changes which tag words
 * a note carries, it then asks the search index to re-index the notes concerned. Renames and
 * deletes ask the index which notes carry the tag before writing, then re-index just those notes.
 * Link changes re-index only the one note named. Colour changes and deletion of an unused tag
 * never touch the index.
 */
#include "Services/TagUseCase.h"

#include "Services/SearchIndexService.h"
#include "Storage/TagRepository.h"

namespace mossleaf {

// The two collaborators are the only state, so every method reads the repository afresh.
TagUseCase::TagUseCase(std::shared_ptr<TagRepository> tagRepository,
                       std::shared_ptr<SearchIndexService> searchIndex)
    : m_tagRepository(std::move(tagRepository)), m_searchIndex(std::move(searchIndex))
{
}

QList<Tag> TagUseCase::allTags() const
{
    return m_tagRepository->fetchAll();
}

QList<Tag> TagUseCase::tags(const QUuid &noteID) const
{
    return m_tagRepository->tags(noteID);
}

Tag TagUseCase::createTag(const QString &name) const
{
    Tag tag;
    // Trimming means "  Work " is stored as "Work", and a name of spaces only counts as blank.
    tag.name = name.trimmed();
    if (tag.name.isEmpty())
        tag.name = QStringLiteral("새 태그");
    m_tagRepository->insert(tag);
    return tag;
}

Tag TagUseCase::findOrCreateTag(const QString &name) const
{
    const QString trimmed = name.trimmed();
    // This is a linear scan of every stored tag. Asking for "work" returns an existing "Work" with
    // its stored case instead of creating a duplicate. A blank name reaches createTag as empty and
    // so gets the default name.
    for (const Tag &tag : m_tagRepository->fetchAll()) {
        if (tag.name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return tag;
    }
    return createTag(trimmed);
}

void TagUseCase::renameTag(const QUuid &id, const QString &name) const
{
    // When no note carries the tag, the list is empty and the re-index call below is skipped.
    const QList<QUuid> noteIDs = m_searchIndex->noteIDsTagged(id);
    m_tagRepository->rename(id, name);
    if (!noteIDs.isEmpty())
        m_searchIndex->reindexNotesAfterWrite(noteIDs);
}

void TagUseCase::setTagColor(const QUuid &id, const std::optional<QString> &colorHex) const
{
    // A colour is not part of any note's tag words, so no re-index follows. nullopt is passed to
    // the repository unchanged.
    m_tagRepository->setColor(id, colorHex);
}

void TagUseCase::deleteTag(const QUuid &id) const
{
    // Collected before the delete, which takes the links that name these notes with it.
    const QList<QUuid> noteIDs = m_searchIndex->noteIDsTagged(id);
    m_tagRepository->remove(id);
    if (!noteIDs.isEmpty())
        m_searchIndex->reindexNotesAfterWrite(noteIDs);
}

bool TagUseCase::deleteTagIfUnused(const QUuid &id) const
{
    // Without links no note's index row names the tag, so nothing needs re-indexing.
    return m_tagRepository->removeIfUnused(id);
}

qint64 TagUseCase::noteCount(const QUuid &tagID) const
{
    return m_tagRepository->noteCount(tagID);
}

void TagUseCase::replaceTags(const QUuid &noteID, const QList<QUuid> &tagIDs) const
{
    // The re-index follows the repository write so that it reads the new tag set. It runs on every
    // call, even when the set did not change.
    m_tagRepository->replaceTags(noteID, tagIDs);
    m_searchIndex->reindexNoteAfterWrite(noteID);
}

void TagUseCase::linkTag(const QUuid &noteID, const QUuid &tagID) const
{
    m_tagRepository->link(noteID, tagID);
    m_searchIndex->reindexNoteAfterWrite(noteID);
}

void TagUseCase::unlinkTag(const QUuid &noteID, const QUuid &tagID) const
{
    m_tagRepository->unlink(noteID, tagID);
    m_searchIndex->reindexNoteAfterWrite(noteID);
}

} // namespace mossleaf
