#pragma once

#include "Features/Sync/RemoteNote.h"
#include "Features/Sync/SyncConflictResolution.h"
#include "Features/Sync/SyncOutcome.h"
#include "Storage/Note.h"
#include "Storage/NoteSummary.h"

#include <QHash>
#include <QList>

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace mossleaf {

class CloudSyncProvider;
class NoteRepository;
class SearchIndexService;
class SyncStateRepository;
struct SyncDocument;

// Syncs one note with a provider and carries out the user's choice for a conflict. Decides on a
// hash of everything the package carries (title and body, keyed by the store), so a title or
// formatting edit is never taken for no change, and a record made with one folder never counts
// for another. Note writes are guarded on the update time read at the start, so a save made
// while a sync runs is never undone. Synchronous and thread-safe; call it from one worker.
class OneDriveSyncUseCase
{
public:
    OneDriveSyncUseCase(std::shared_ptr<NoteRepository> noteRepository,
                        std::shared_ptr<SyncStateRepository> syncStateRepository,
                        std::shared_ptr<SearchIndexService> searchIndex, QString deviceID);

    // Throws AppError documentCorrupted for a note that does not exist, and what the
    // repositories and the provider throw.
    SyncOutcome sync(const QUuid &noteID, CloudSyncProvider &provider) const;
    // keepLocal overwrites only the remote version the conflict showed; when it has changed
    // since, nothing is written and AppError syncConflict is thrown (sync again for the fresh
    // conflict). The same error when the note was saved while a resolution applied to it.
    void resolve(const SyncConflict &conflict, SyncConflictResolution resolution,
                 CloudSyncProvider &provider) const;

    // The live notes without their bodies, for a run over all of them.
    QList<NoteSummary> notesToSync() const;
    // One note of such a run. listing holds the provider's listing taken at the run's start by
    // id. A note not saved since its last sync whose listed copy is the one last synced is up
    // to date without reading either body; every other note gets a whole sync.
    SyncOutcome sync(const NoteSummary &note, const QHash<QString, RemoteNote> &listing,
                     const QString &storeIdentity, CloudSyncProvider &provider) const;

    // SHA-256 over the store's identity, the title and the body's SHA-256 (64 lower-case hex
    // digits, as a package's metadata keeps it), as 64 lower-case hex digits.
    static QString syncHash(const QString &storeIdentity, const QString &title,
                            const QByteArray &body);
    static QString syncHashOfDigest(const QString &storeIdentity, const QString &title,
                                    const QString &bodyDigest);

private:
    struct RemoteVersion;

    RemoteVersion remoteVersion(const SyncDocument &document, NoteKind kind,
                                const QString &storeIdentity,
                                const QList<QString> &knownHashes) const;
    void upload(const Note &note, const std::optional<QString> &baseRevision, const QString &hash,
                CloudSyncProvider &provider) const;
    // False when the note was saved since it was read; true when written or gone.
    bool applyRemote(const Note &note, const RemoteVersion &remote) const;
    void markSynced(const QUuid &noteID, const QString &hash, Date updatedAt) const;
    std::optional<SyncDocument> downloadIfPresent(const QUuid &noteID,
                                                  CloudSyncProvider &provider) const;

    std::shared_ptr<NoteRepository> m_noteRepository;
    std::shared_ptr<SyncStateRepository> m_syncStateRepository;
    std::shared_ptr<SearchIndexService> m_searchIndex;
    QString m_deviceID;
};

} // namespace mossleaf
