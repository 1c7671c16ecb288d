#pragma once

#include "Features/Sync/RemoteNote.h"
#include "Features/Sync/SyncDocument.h"

#include <QList>
#include <QString>

namespace mossleaf {

// A store of notes. Every operation is synchronous and throws; ids are the upper-case UUID text.
class CloudSyncProvider
{
public:
    virtual ~CloudSyncProvider() = default;

    virtual void authenticate() = 0;
    virtual void signOut() = 0;
    virtual QList<RemoteNote> listRemoteNotes() = 0;
    // Replaces any earlier document of the same note.
    virtual void upload(const SyncDocument &document) = 0;
    // Throws SyncProviderError notFound when the store holds no copy.
    virtual SyncDocument download(const QString &id) = 0;
    virtual void deleteNote(const QString &id) = 0;
    // Names this one store (a folder by path, device and inode; a service by its address), so
    // that what was last synced with one store is never taken for what another holds.
    virtual QString storeIdentity() = 0;
};

} // namespace mossleaf
