/*
 * Records a directory by absolute path plus device and inode numbers, obtained with stat. It
 * stores the record as compact JSON, reads it back, and on resolve compares the numbers to tell
 * whether the path still names the same directory.
 */
#include "Features/Sync/FolderBookmark.h"

#include "Storage/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace mossleaf {

namespace {

std::optional<struct stat> folderStatus(const QString &path)
{
    struct stat status;
    // A path that exists but is not a directory is treated the same as one that is missing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return status;
}

} // namespace

FolderBookmark FolderBookmark::create(const QString &path)
{
    const QString absolute = QDir(path).absolutePath();
    const std::optional<struct stat> status = folderStatus(absolute);
    // ENOTDIR is reported when errno is zero.
    if (!status)
        throw FileSystemError(FileSystemError::Kind::createDirectoryFailed, absolute,
                              QString::fromLocal8Bit(std::strerror(errno ? errno : ENOTDIR)));
    return FolderBookmark{absolute, quint64(status->st_dev), quint64(status->st_ino)};
}

QByteArray FolderBookmark::data() const
{
    // Device and inode are written as decimal strings, because JSON numbers are doubles and lose
    // precision above 2^53.
    return QJsonDocument(QJsonObject{{QStringLiteral("path"), path},
                                     {QStringLiteral("device"), QString::number(device)},
                                     {QStringLiteral("inode"), QString::number(inode)}})
        .toJson(QJsonDocument::Compact);
}

std::optional<FolderBookmark> FolderBookmark::fromData(const QByteArray &data)
{
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    bool deviceRead = false;
    bool inodeRead = false;
    // Invalid JSON yields an empty object. A missing path then fails the absolute-path check, and
    // a missing number fails conversion.
    FolderBookmark bookmark{object.value("path").toString(),
                            object.value("device").toString().toULongLong(&deviceRead),
                            object.value("inode").toString().toULongLong(&inodeRead)};
    if (!QDir::isAbsolutePath(bookmark.path) || !deviceRead || !inodeRead)
        return std::nullopt;
    return bookmark;
}

std::optional<FolderBookmark::Resolution> FolderBookmark::resolve() const
{
    const std::optional<struct stat> status = folderStatus(path);
    if (!status)
        return std::nullopt;
    // The bookmark is stale when either number differs. For example, stored inode 1200 and current
    // inode 1375 under the same path mean a different directory.
    return Resolution{path, quint64(status->st_dev) != device || quint64(status->st_ino) != inode};
}

} // namespace mossleaf
