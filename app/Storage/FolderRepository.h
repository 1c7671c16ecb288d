#pragma once

#include "Storage/Folder.h"

#include <QList>

namespace mossleaf {

// Storage of the folder tree. Every operation is synchronous, thread-safe and throws
// DatabaseError (or AppError documentCorrupted for a damaged row). Writes naming a missing
// folder change nothing and report nothing.
class FolderRepository
{
public:
    virtual ~FolderRepository() = default;

    // Every folder of the tree as one flat list, by sort index, then name ignoring ASCII case.
    virtual QList<Folder> fetchAll() = 0;
    virtual void insert(const Folder &folder) = 0;
    // Stores the name as given and stamps the update time.
    virtual void rename(const QUuid &id, const QString &name) = 0;
    // nullopt moves the folder to the top level; stamps the update time.
    virtual void move(const QUuid &id, const std::optional<QUuid> &parentID) = 0;
    // Removes the folder with its whole subtree; their notes stay, filed in no folder.
    virtual void remove(const QUuid &id) = 0;
    // Live notes filed directly in the folder; subfolders do not count.
    virtual qint64 noteCount(const QUuid &folderID) = 0;
};

} // namespace mossleaf
