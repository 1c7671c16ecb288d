#pragma once

#include "Storage/Tag.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace mossleaf {

class SearchIndexService;
class TagRepository;

// The tag operations. Every change that alters a note's tag words (a new tag set, a renamed or
// deleted tag) re-indexes the notes concerned.
class TagUseCase
{
public:
    TagUseCase(std::shared_ptr<TagRepository> tagRepository,
               std::shared_ptr<SearchIndexService> searchIndex);

    QList<Tag> allTags() const;
    QList<Tag> tags(const QUuid &noteID) const;
    // Trimmed; a blank name becomes "새 태그". A name already stored fails on its constraint.
    Tag createTag(const QString &name) const;
    // Matches the trimmed name ignoring letter case; creates the tag when none matches.
    Tag findOrCreateTag(const QString &name) const;
    // Stores the name exactly as given.
    void renameTag(const QUuid &id, const QString &name) const;
    void setTagColor(const QUuid &id, const std::optional<QString> &colorHex) const;
    void deleteTag(const QUuid &id) const;
    // Deletes the tag only while no note carries it, trashed notes included; true when it did.
    bool deleteTagIfUnused(const QUuid &id) const;
    qint64 noteCount(const QUuid &tagID) const;
    void replaceTags(const QUuid &noteID, const QList<QUuid> &tagIDs) const;
    // Change one link against the stored ones, so edits made elsewhere to the note's other tags
    // are kept.
    void linkTag(const QUuid &noteID, const QUuid &tagID) const;
    void unlinkTag(const QUuid &noteID, const QUuid &tagID) const;

private:
    std::shared_ptr<TagRepository> m_tagRepository;
    std::shared_ptr<SearchIndexService> m_searchIndex;
};

} // namespace mossleaf
