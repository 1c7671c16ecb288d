#pragma once

#include "Storage/Folder.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace mossleaf {

class FolderRepository;
class NoteRepository;
class SearchIndexService;

// The folder operations behind the sidebar. Names are trimmed of surrounding white space; the
// index entries of the notes concerned follow every rename and delete.
class FolderUseCase
{
public:
    FolderUseCase(std::shared_ptr<FolderRepository> folderRepository,
                  std::shared_ptr<NoteRepository> noteRepository,
                  std::shared_ptr<SearchIndexService> searchIndex);

    QList<Folder> folders() const;
    // A blank name becomes "새 폴더".
    Folder createFolder(const QString &name, const std::optional<QUuid> &parentID) const;
    // A blank name changes nothing.
    void renameFolder(const QUuid &id, const QString &name) const;
    // Throws FolderMoveError when the new parent is the folder itself or lies below it.
    void moveFolder(const QUuid &id, const std::optional<QUuid> &parentID) const;
    // Removes the folder with its sub-folders; their notes become unfiled and are re-indexed.
    void deleteFolder(const QUuid &id) const;
    qint64 noteCount(const QUuid &folderID) const;

private:
    std::shared_ptr<FolderRepository> m_folderRepository;
    std::shared_ptr<NoteRepository> m_noteRepository;
    std::shared_ptr<SearchIndexService> m_searchIndex;
};

} // namespace mossleaf
