#pragma once

#include "Features/Sync/CloudSyncProvider.h"

#include <QString>

namespace mossleaf {

// Keeps every note as a package directory "<UUID>.mossleaf" directly inside a folder the user
// picked, holding "document.json", "metadata.json" and an empty "attachments". Nothing in the
// folder is trusted: entries are opened under the folder's descriptor without following links,
// only regular files of bounded size are read, and a package that is not whole is corrupted.
// Every access holds the folder's SyncFolderLock; every file is written to a temporary file,
// flushed and renamed into place.
class OneDriveFolderSyncProvider : public CloudSyncProvider
{
public:
    static constexpr qint64 maximumDocumentSize = 64 * 1024 * 1024;
    static constexpr qint64 maximumMetadataSize = 64 * 1024;

    OneDriveFolderSyncProvider(QString rootPath, QString deviceID);

    const QString &rootPath() const { return m_rootPath; }
    const QString &deviceID() const { return m_deviceID; }

    void authenticate() override {}
    void signOut() override {}
    // Packages that cannot be read are left out; a folder that cannot be listed lists nothing.
    QList<RemoteNote> listRemoteNotes() override;
    // Never creates the sync folder itself: a missing folder is AppError securityBookmarkExpired.
    void upload(const SyncDocument &document) override;
    void deleteNote(const QString &id) override;
    SyncDocument download(const QString &id) override;
    QString storeIdentity() override;

private:
    QString m_rootPath;
    QString m_deviceID;
};

} // namespace mossleaf
