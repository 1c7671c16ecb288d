/*
 * Serialises work on one sync folder. Threads of this process first take a mutex chosen by the
 * folder's path text. The process then takes an exclusive flock on a lock file named from a hash
 * of that path. Both are held by the object; the destructor releases the file lock, then the
 * mutex.
 */
#include "Features/Sync/SyncFolderLock.h"

#include "Storage/FileSystemError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace mossleaf {

namespace {

std::mutex &mutexFor(const QString &rootPath)
{
    static std::mutex registryMutex;
    // Entries are never erased, so the returned reference stays valid for the process's life and
    // equal path text always maps to the same mutex.
    static std::map<QString, std::unique_ptr<std::mutex>> mutexes;
    const std::lock_guard guard(registryMutex);
    std::unique_ptr<std::mutex> &slot = mutexes[rootPath];
    if (!slot)
        slot = std::make_unique<std::mutex>();
    return *slot;
}

QString lockFilePath(const QString &rootPath)
{
    // The name holds the first 32 hex characters of the path's SHA-256, giving a fixed-length name
    // with no separators.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(rootPath), QCryptographicHash::Sha256);
    // Looked up once: Qt warns on every lookup when the session has no runtime folder.
    static const QString runtimeDirectory =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtimeDirectory)
        .filePath(QStringLiteral("mossleaf-sync-") + QString::fromLatin1(digest.toHex().left(32)) +
                  QStringLiteral(".lock"));
}

} // namespace

// The folder mutex is locked in the initializer, before the file is touched; if the body throws,
// this built member is destroyed and the mutex released.
SyncFolderLock::SyncFolderLock(const QString &rootPath) : m_threadLock(mutexFor(rootPath))
{
    const QString path = lockFilePath(rootPath);
    // O_NOFOLLOW refuses a symbolic link at the lock path; a newly created file gets owner-only
    // read and write.
    m_fileDescriptor = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fileDescriptor < 0)
        throw FileSystemError(FileSystemError::Kind::writeFailed, path,
                              QString::fromLocal8Bit(std::strerror(errno)));
    while (::flock(m_fileDescriptor, LOCK_EX) != 0) {
        if (errno != EINTR) {
            // errno is saved before close can overwrite it, and the descriptor is closed here
            // because the destructor never runs after a throwing constructor.
            const int error = errno;
            ::close(m_fileDescriptor);
            throw FileSystemError(FileSystemError::Kind::writeFailed, path,
                                  QString::fromLocal8Bit(std::strerror(error)));
        }
    }
}

SyncFolderLock::~SyncFolderLock()
{
    // Closing the descriptor releases the advisory lock.
    ::close(m_fileDescriptor);
}

} // namespace mossleaf
