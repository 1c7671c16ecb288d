/*
 * Stores each note as a package directory under a folder the user picked, and carries out the
 * provider's list, upload, download, delete and identity operations on it. Each public method
 * first takes the folder's SyncFolderLock, then opens the root by path and reaches every entry
 * below it through descriptors, using openat-style calls with O_NOFOLLOW so that no link below the
 * root is followed. Reads go through readRegularFile, which rejects non-regular files and caps
 * their size. Writes go through writeAtomically, with document.json written before metadata.json,
 * and the package and root directories are flushed after both. The metadata records a SHA-256 of
 * the exact document bytes, and download checks that hash against the body it reads.
 */
#include "Features/Sync/OneDriveFolderSyncProvider.h"

#include "Document/EditorDocument.h"
#include "Features/Sync/SyncFolderLock.h"
#include "Features/Sync/SyncMetadata.h"
#include "Features/Sync/SyncProviderError.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"
#include "Storage/FileSystemError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace mossleaf {

namespace {

const char packageExtension[] = ".mossleaf";
const char documentFileName[] = "document.json";
const char metadataFileName[] = "metadata.json";
const char attachmentsFolderName[] = "attachments";
// Temporary files are hidden and carry this suffix; one left by a killed writer is removed by
// the next upload of its package.
const char temporarySuffix[] = ".tmp";

// Owns one POSIX descriptor and closes it on destruction; -1 means no descriptor. A move leaves
// the source at -1, so exactly one owner closes it. Assignment is deleted, so each holder keeps
// the descriptor it was built with.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileDescriptor(FileDescriptor &&other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    FileDescriptor &operator=(FileDescriptor &&) = delete;

    int get() const { return m_descriptor; }
    bool isValid() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

// The strerror text, decoded from the local 8-bit encoding, becomes the reason carried by
// FileSystemError.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void throwWriteFailed(const QString &path, int error)
{
    throw FileSystemError(FileSystemError::Kind::writeFailed, path, systemReason(error));
}

// For example, the id "abc" gives the package name "abc.mossleaf".
QString packageName(const QString &id)
{
    return id + QLatin1String(packageExtension);
}

// Only the canonical text of a UUID ever reaches a path.
std::optional<QString> canonicalID(const QString &id)
{
    const std::optional<QUuid> uuid = UuidText::fromText(id);
    // A round trip: the text is parsed, formatted again and must match exactly. Any id whose
    // formatted parse differs from the input yields nullopt, whatever fromText itself accepts.
    if (!uuid || UuidText::toText(*uuid) != id)
        return std::nullopt;
    return id;
}

// The root itself may be a link the user picked; everything inside it is opened relative to it.
FileDescriptor openRoot(const QString &rootPath)
{
    // This open has no O_NOFOLLOW, unlike every open below the root. A failure is reported as
    // securityBookmarkExpired, which the view model treats as the folder being gone.
    FileDescriptor root(
        ::open(QFile::encodeName(rootPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.isValid())
        throw AppError::securityBookmarkExpired();
    return root;
}

// O_NOFOLLOW makes a symlink fail to open, so the caller gets an invalid descriptor and errno
// still holds the reason.
FileDescriptor openDirectoryAt(int parent, const QByteArray &name)
{
    return FileDescriptor(
        ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// A regular file of at most maximumSize bytes, read whole; nullopt for anything else.
std::optional<QByteArray> readRegularFile(int directory, const char *name, qint64 maximumSize)
{
    // O_NONBLOCK keeps the open from blocking on a FIFO, which the S_ISREG test then rejects.
    // O_NOFOLLOW refuses a link.
    const FileDescriptor file(
        ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    // fstat inspects the file actually opened, not a name that could be swapped between a check
    // and the read.
    if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > maximumSize)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        // An interrupted read is retried. Any other read error discards what was read so far.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer, count);
        // The size is checked again while reading, because the file can grow after fstat. For
        // example, with a 64 KiB cap, a file of 60 KiB at fstat that grows to 70 KiB is rejected
        // as soon as the total passes the cap.
        if (bytes.size() > maximumSize)
            return std::nullopt;
    }
}

// Loops because write can accept fewer bytes than asked. EINTR is retried; any other error throws
// writeFailed with errno.
void writeAll(int file, const QByteArray &bytes, const QString &path)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file, bytes.constData() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throwWriteFailed(path, errno);
        written += count;
    }
}

// Temporary file, flushed to disk, then renamed over the target: readers see the old file or
// the new one, never a part.
void writeAtomically(int directory, const char *name, const QByteArray &bytes,
                     const QString &packagePath)
{
    // Gives a name of the form ".document.json.<random hex>.tmp". The leading dot and the ".tmp"
    // suffix are exactly what removeStaleTemporaryFiles matches.
    const QByteArray temporaryName =
        QByteArray(".") + name + '.' +
        QByteArray::number(QRandomGenerator::global()->generate64(), 16) + temporarySuffix;
    const QString path = packagePath + QLatin1Char('/') + QLatin1String(name);
    // With O_EXCL the creation fails instead of reusing any entry already at that name, including
    // a link.
    const FileDescriptor file(::openat(directory, temporaryName.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.isValid())
        throwWriteFailed(path, errno);
    try {
        writeAll(file.get(), bytes, path);
        // The data is flushed before the rename, so the name never points at content that is not
        // yet on disk.
        if (::fsync(file.get()) != 0)
            throwWriteFailed(path, errno);
        // Both names are in the same directory, so the rename replaces the target in one step.
        if (::renameat(directory, temporaryName.constData(), directory, name) != 0)
            throwWriteFailed(path, errno);
    } catch (...) {
        ::unlinkat(directory, temporaryName.constData(), 0);
        // Whatever step failed, the temporary file has just been unlinked before the error is
        // rethrown.
        throw;
    }
}

void makeDirectoryAt(int parent, const QByteArray &name, const QString &path)
{
    // EEXIST is accepted so that an existing package or attachments folder is reused. For the
    // package, a non-directory at that name shows up when openDirectoryAt fails right after.
    if (::mkdirat(parent, name.constData(), 0755) != 0 && errno != EEXIST)
        throw FileSystemError(FileSystemError::Kind::createDirectoryFailed, path,
                              systemReason(errno));
}

template <typename Visit> void forEachEntry(int directory, Visit visit)
{
    // fdopendir takes ownership of the descriptor it is given and closedir closes it, so a
    // duplicate is handed over and the caller's descriptor stays open. The duplicate shares the
    // file offset, so rewinddir is what makes the listing start at the first entry. If dup or
    // fdopendir fails, nothing is visited.
    const int copy = ::dup(directory);
    if (copy < 0)
        return;
    DIR *stream = ::fdopendir(copy);
    if (!stream) {
        ::close(copy);
        return;
    }
    ::rewinddir(stream);
    while (const dirent *entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            visit(name);
    }
    ::closedir(stream);
}

void removeStaleTemporaryFiles(int package)
{
    // Names are collected first and unlinked afterwards, so no entry is removed while the stream
    // is still being read.
    QList<QByteArray> stale;
    forEachEntry(package, [&](const QByteArray &name) {
        if (name.startsWith('.') && name.endsWith(temporarySuffix))
            stale.append(name);
    });
    for (const QByteArray &name : stale)
        ::unlinkat(package, name.constData(), 0);
}

// Removes a directory tree without following any link inside it.
void removeTreeAt(int parent, const QByteArray &name)
{
    // First tries to unlink the name as a file or link, so a link is removed itself and never
    // followed. If that fails, the name is opened as a directory without following, emptied
    // recursively and then removed with AT_REMOVEDIR. A missing name makes both attempts fail
    // quietly.
    if (::unlinkat(parent, name.constData(), 0) == 0)
        return;
    {
        // This scope closes the directory's descriptor before its entry is removed.
        const FileDescriptor directory = openDirectoryAt(parent, name);
        if (!directory.isValid())
            return;
        QList<QByteArray> entries;
        forEachEntry(directory.get(), [&](const QByteArray &entry) { entries.append(entry); });
        for (const QByteArray &entry : entries)
            removeTreeAt(directory.get(), entry);
    }
    ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
}

// Lower-case hex. This is the same form the metadata's documentHash is stored and compared in.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

OneDriveFolderSyncProvider::OneDriveFolderSyncProvider(QString rootPath, QString deviceID)
    : m_rootPath(std::move(rootPath)), m_deviceID(std::move(deviceID))
{
}

// Opens the root directly rather than through openRoot, so a missing folder gives an empty list
// instead of an error.
QList<RemoteNote> OneDriveFolderSyncProvider::listRemoteNotes()
{
    const SyncFolderLock lock(m_rootPath);
    QList<RemoteNote> notes;
    const FileDescriptor root(
        ::open(QFile::encodeName(m_rootPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.isValid())
        return notes;
    forEachEntry(root.get(), [&](const QByteArray &name) {
        if (!name.endsWith(packageExtension))
            return;
        const FileDescriptor package = openDirectoryAt(root.get(), name);
        if (!package.isValid())
            return;
        const std::optional<QByteArray> bytes =
            readRegularFile(package.get(), metadataFileName, maximumMetadataSize);
        const std::optional<SyncMetadata> metadata =
            bytes ? SyncMetadata::decode(*bytes) : std::nullopt;
        if (!metadata)
            return;
        const QString id = UuidText::toText(metadata->noteID);
        // Only the package a download of this id reads vouches for its body.
        const bool isDownloadedPackage = name == QFile::encodeName(packageName(id));
        notes.append(RemoteNote{id, metadata->title, metadata->updatedAt, metadata->contentHash,
                                isDownloadedPackage ? metadata->documentHash : std::nullopt});
    });
    return notes;
}

void OneDriveFolderSyncProvider::upload(const SyncDocument &document)
{
    // The id is formatted from a QUuid, so it needs no canonical check before it is used in a
    // path. packagePath serves only error messages.
    const QString id = UuidText::toText(document.noteID);
    const QString packagePath = m_rootPath + QLatin1Char('/') + packageName(id);
    const SyncFolderLock lock(m_rootPath);
    const FileDescriptor root = openRoot(m_rootPath);
    const QByteArray package = QFile::encodeName(packageName(id));
    // The root and the package directory are created or reused, then opened without following,
    // before anything is written into them.
    makeDirectoryAt(root.get(), package, packagePath);
    const FileDescriptor packageDirectory = openDirectoryAt(root.get(), package);
    if (!packageDirectory.isValid())
        throw FileSystemError(FileSystemError::Kind::createDirectoryFailed, packagePath,
                              systemReason(errno));
    makeDirectoryAt(packageDirectory.get(), attachmentsFolderName,
                    packagePath + QLatin1Char('/') + QLatin1String(attachmentsFolderName));
    // Leftovers from a killed writer are removed before this upload writes its own temporary
    // files.
    removeStaleTemporaryFiles(packageDirectory.get());

    // documentHash is computed over exactly the bytes written to document.json. The device id
    // comes from the document, not from m_deviceID.
    const SyncMetadata metadata{document.noteID,    document.title,
                                document.updatedAt, document.contentHash,
                                document.deviceID,  sha256Hex(document.documentJSON)};
    // The body is written before the metadata. A crash between the two leaves a new body next to
    // old metadata; the hash mismatch then makes download report the package as corrupted.
    writeAtomically(packageDirectory.get(), documentFileName, document.documentJSON, packagePath);
    writeAtomically(packageDirectory.get(), metadataFileName, metadata.encoded(), packagePath);
    // The renames and the package's own entry are durable only once their folders are flushed.
    if (::fsync(packageDirectory.get()) != 0 || ::fsync(root.get()) != 0)
        throwWriteFailed(packagePath, errno);
}

SyncDocument OneDriveFolderSyncProvider::download(const QString &id)
{
    // The id is checked before it becomes part of a path.
    if (!canonicalID(id))
        throw SyncProviderError::corrupted(id);
    const SyncFolderLock lock(m_rootPath);
    const FileDescriptor root = openRoot(m_rootPath);
    const QByteArray name = QFile::encodeName(packageName(id));
    const FileDescriptor package = openDirectoryAt(root.get(), name);
    // A missing entry means notFound, which the use case answers with an upload. Anything else
    // that cannot be opened as a directory, such as a link or a plain file, is corrupted.
    if (!package.isValid()) {
        struct stat status;
        if (::fstatat(root.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            throw SyncProviderError::notFound();
        throw SyncProviderError::corrupted(id);
    }
    const std::optional<QByteArray> body =
        readRegularFile(package.get(), documentFileName, maximumDocumentSize);
    const std::optional<QByteArray> metadataBytes =
        readRegularFile(package.get(), metadataFileName, maximumMetadataSize);
    const std::optional<SyncMetadata> metadata =
        metadataBytes ? SyncMetadata::decode(*metadataBytes) : std::nullopt;
    // The package is corrupted if either file is unreadable, the metadata does not decode, the
    // metadata's id differs, or a recorded body hash does not match. Metadata without a
    // documentHash skips the body check.
    if (!body || !metadata || UuidText::toText(metadata->noteID) != id ||
        (metadata->documentHash && *metadata->documentHash != sha256Hex(*body)))
        throw SyncProviderError::corrupted(id);

    // plainText stays empty when the body does not decode as an editor document.
    QString plainText;
    try {
        plainText = EditorDocument::decode(*body).plainText();
    } catch (const std::exception &) {
        // A diagram's SVG or a body of another kind has no document text; the sync decides
        // by the note's kind whether that makes the package unusable.
    }
    // The base revision is always returned as nullopt.
    return SyncDocument{metadata->noteID, metadata->title,     *body,
                        plainText,        metadata->updatedAt, metadata->contentHash,
                        std::nullopt,     metadata->deviceID};
}

void OneDriveFolderSyncProvider::deleteNote(const QString &id)
{
    // The id is checked before it is used in a path. A missing root, or a missing package, removes
    // nothing and raises no error.
    if (!canonicalID(id))
        throw SyncProviderError::corrupted(id);
    const SyncFolderLock lock(m_rootPath);
    const FileDescriptor root(
        ::open(QFile::encodeName(m_rootPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.isValid())
        removeTreeAt(root.get(), QFile::encodeName(packageName(id)));
}

QString OneDriveFolderSyncProvider::storeIdentity()
{
    struct stat status;
    // stat follows a link at the root path. A path that is not a directory counts as a folder that
    // is gone.
    if (::stat(QFile::encodeName(m_rootPath).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw AppError::securityBookmarkExpired();
    // The identity is the path plus the device and inode numbers. For example, the same path after
    // the folder was replaced by another directory has a different inode, so hashes recorded
    // against the old folder no longer match.
    return m_rootPath + QLatin1Char('\n') + QString::number(quint64(status.st_dev)) +
           QLatin1Char('\n') + QString::number(quint64(status.st_ino));
}

} // namespace mossleaf
