/*
 * Folder operations over the folder repository that keep the search index in step: a rename
 * re-indexes the folder's notes, and a delete re-indexes the notes that lived in the removed
 * subtree. A local breadth-first walk over parent links finds a folder's subtree. That walk is
 * used both to refuse moves into the folder's own descendants and to collect notes before a
 * deletion. Creating and moving folders trigger no re-index here.
 */
#include "Services/FolderUseCase.h"

#include "Services/FolderMoveError.h"
#include "Services/SearchIndexService.h"
#include "Storage/FolderRepository.h"
#include "Storage/NoteListFilter.h"
#include "Storage/NoteRepository.h"
#include "Storage/NoteSortOrder.h"

#include <QHash>

namespace mossleaf {

namespace {

// The folder followed by every folder below it, parents before children.
QList<QUuid> subtree(const QList<Folder> &folders, const QUuid &root)
{
    // Children are keyed by parent id; a folder without a parent is never anyone's child.
    QMultiHash<QUuid, QUuid> children;
    for (const Folder &folder : folders) {
        if (folder.parentID)
            children.insert(*folder.parentID, folder.id);
    }
    QList<QUuid> result{root};
    // The list grows while it is walked, so it doubles as the queue. The contains check keeps a
    // loop in the parent links from running forever. E.g. with A→B and B→C, the root A gives [A,
    // B, C].
    for (qsizetype index = 0; index < result.size(); ++index) {
        for (const QUuid &child : children.values(result.at(index))) {
            if (!result.contains(child))
                result.append(child);
        }
    }
    return result;
}

} // namespace

FolderUseCase::FolderUseCase(std::shared_ptr<FolderRepository> folderRepository,
                             std::shared_ptr<NoteRepository> noteRepository,
                             std::shared_ptr<SearchIndexService> searchIndex)
    : m_folderRepository(std::move(folderRepository)), m_noteRepository(std::move(noteRepository)),
      m_searchIndex(std::move(searchIndex))
{
}

QList<Folder> FolderUseCase::folders() const
{
    return m_folderRepository->fetchAll();
}

Folder FolderUseCase::createFolder(const QString &name, const std::optional<QUuid> &parentID) const
{
    Folder folder;
    folder.parentID = parentID;
    folder.name = name.trimmed();
    if (folder.name.isEmpty())
        folder.name = QStringLiteral("새 폴더");
    m_folderRepository->insert(folder);
    return folder;
}

void FolderUseCase::renameFolder(const QUuid &id, const QString &name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    m_folderRepository->rename(id, trimmed);
    m_searchIndex->reindexFolderAfterWrite(id);
}

void FolderUseCase::moveFolder(const QUuid &id, const std::optional<QUuid> &parentID) const
{
    // Moving to no parent is always accepted. A parent found anywhere in the subtree, including
    // the folder itself as its first entry, throws before anything is written.
    if (parentID && subtree(m_folderRepository->fetchAll(), id).contains(*parentID))
        throw FolderMoveError();
    m_folderRepository->move(id, parentID);
}

void FolderUseCase::deleteFolder(const QUuid &id) const
{
    // The notes are collected first: afterwards nothing links them to the removed folders.
    QList<QUuid> noteIDs;
    for (const QUuid &folderID : subtree(m_folderRepository->fetchAll(), id)) {
        const QList<Note> notes = m_noteRepository->fetchNotes(NoteListFilter::folder(folderID),
                                                               NoteSortOrder::updatedDescending);
        for (const Note &note : notes)
            noteIDs.append(note.id);
    }
    m_folderRepository->remove(id);
    if (!noteIDs.isEmpty())
        m_searchIndex->reindexNotesAfterWrite(noteIDs);
}

qint64 FolderUseCase::noteCount(const QUuid &folderID) const
{
    return m_folderRepository->noteCount(folderID);
}

} // namespace mossleaf
