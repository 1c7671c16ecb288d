#pragma once

#include <QString>
#include <memory>
#include <mutex>

namespace mossleaf {

// Exclusive access to one sync folder for as long as it lives: a mutex per folder inside this
// process and an advisory lock on a file in the runtime folder across processes.
class SyncFolderLock
{
public:
    // Blocks until both are held; throws FileSystemError when the lock file cannot be opened.
    explicit SyncFolderLock(const QString &rootPath);
    ~SyncFolderLock();

    SyncFolderLock(const SyncFolderLock &) = delete;
    SyncFolderLock &operator=(const SyncFolderLock &) = delete;

private:
    std::unique_lock<std::mutex> m_threadLock;
    int m_fileDescriptor = -1;
};

} // namespace mossleaf
