#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mossleaf {

// What keeps a picked folder across launches: its absolute path and the device and inode it had,
// so a folder deleted and made again (or replaced by another) is told apart from the one picked.
struct FolderBookmark
{
    struct Resolution
    {
        QString path;
        // The path now names another folder than the one picked.
        bool isStale = false;
    };

    QString path;
    quint64 device = 0;
    quint64 inode = 0;

    // Throws FileSystemError when the path names no folder.
    static FolderBookmark create(const QString &path);
    QByteArray data() const;
    // Nullopt for bytes that are no bookmark.
    static std::optional<FolderBookmark> fromData(const QByteArray &data);
    // Nullopt when the path names no folder any more.
    std::optional<Resolution> resolve() const;

    bool operator==(const FolderBookmark &) const = default;
};

} // namespace mossleaf
