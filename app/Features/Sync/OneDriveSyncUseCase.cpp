/*
 * Decides for each note whether to upload, download, report a conflict or do nothing, by comparing
 * three sync hashes: the local note's, the remote package's, and the base stored in the sync state
 * at the last sync. Writes to the note repository from the remote are guarded on the update time
 * read at the start of an attempt. A failed guard restarts the decision with the note read again.
 * After each upload or applied download, markSynced stores the new base hash together with the
 * note's update time, and the listing shortcut in the summary overload relies on that pair.
 */
#include "Features/Sync/OneDriveSyncUseCase.h"

#include "Document/EditorDocument.h"
#include "Features/Sync/CloudSyncProvider.h"
#include "Features/Sync/SyncProviderError.h"
#include "Foundation/UuidText.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchIndexService.h"
#include "Storage/AppError.h"
#include "Storage/NoteRepository.h"
#include "Storage/SyncStateRepository.h"

#include <QCryptographicHash>

namespace mossleaf {

namespace {

// A save racing the sync of its note makes the guarded write fail; the sync decides again on
// the saved note, a few times at most.
constexpr int maximumAttempts = 3;

// Each field is prefixed with its byte length so field boundaries cannot shift. For example, the
// fields "ab" and "c" feed "2:ab1:c", while "a" and "bc" feed "1:a2:bc".
void addField(QCryptographicHash &hash, const QByteArray &bytes)
{
    hash.addData(QByteArray(QByteArray::number(bytes.size()) + ':'));
    hash.addData(bytes);
}

} // namespace

// The remote copy with its body in the form this device stores.
struct OneDriveSyncUseCase::RemoteVersion
{
    // The document exactly as downloaded; title and update time are taken from it.
    SyncDocument document;
    // Either the downloaded bytes or their re-encoding through EditorDocument; this is what a
    // local write stores.
    QByteArray body;
    QString plainText;
    // The syncHash of body, compared against the local and base hashes.
    QString hash;
};

OneDriveSyncUseCase::OneDriveSyncUseCase(std::shared_ptr<NoteRepository> noteRepository,
                                         std::shared_ptr<SyncStateRepository> syncStateRepository,
                                         std::shared_ptr<SearchIndexService> searchIndex,
                                         QString deviceID)
    : m_noteRepository(std::move(noteRepository)),
      m_syncStateRepository(std::move(syncStateRepository)), m_searchIndex(std::move(searchIndex)),
      m_deviceID(std::move(deviceID))
{
}

QString OneDriveSyncUseCase::syncHash(const QString &storeIdentity, const QString &title,
                                      const QByteArray &body)
{
    // The body is first reduced to its hex digest, so syncHash over bytes equals syncHashOfDigest
    // over a listing's documentHash whenever that hash is sha256Hex of the same bytes.
    return syncHashOfDigest(
        storeIdentity, title,
        QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()));
}

QString OneDriveSyncUseCase::syncHashOfDigest(const QString &storeIdentity, const QString &title,
                                              const QString &bodyDigest)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addField(hash, storeIdentity.toUtf8());
    addField(hash, title.toUtf8());
    addField(hash, bodyDigest.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QList<NoteSummary> OneDriveSyncUseCase::notesToSync() const
{
    // All live notes, without bodies.
    return m_noteRepository->fetchNoteSummaries(NoteListFilter::all());
}

SyncOutcome OneDriveSyncUseCase::sync(const NoteSummary &note,
                                      const QHash<QString, RemoteNote> &listing,
                                      const QString &storeIdentity,
                                      CloudSyncProvider &provider) const
{
    const auto listed = listing.constFind(UuidText::toText(note.id));
    // The shortcut needs a documentHash, which only a correctly named package supplies, and a
    // state whose last update time equals the note's, meaning no save since. The listed copy's
    // hash must also equal the stored base. Any other case falls through to a full sync.
    if (listed != listing.constEnd() && listed->documentHash) {
        const std::optional<NoteSyncState> state = m_syncStateRepository->fetchState(note.id);
        if (state && state->lastSyncedUpdatedAt == note.updatedAt &&
            state->lastSyncedContentHash ==
                syncHashOfDigest(storeIdentity, listed->title, *listed->documentHash))
            return SyncOutcome::upToDate();
    }
    return sync(note.id, provider);
}

SyncOutcome OneDriveSyncUseCase::sync(const QUuid &noteID, CloudSyncProvider &provider) const
{
    // Each attempt reads the note, the identity and the state again. Only a failed guarded write
    // from applyRemote starts another attempt; after three such failures saveFailed is thrown.
    for (int attempt = 0; attempt < maximumAttempts; ++attempt) {
        const std::optional<Note> note = m_noteRepository->fetchNote(noteID);
        if (!note)
            throw AppError::documentCorrupted();
        const QString identity = provider.storeIdentity();
        const std::optional<NoteSyncState> state = m_syncStateRepository->fetchState(noteID);
        // With no stored state, base is nullopt, so both sides count as changed. A remote that
        // exists then becomes a conflict unless its hash equals the local one.
        const std::optional<QString> base = state ? state->lastSyncedContentHash : std::nullopt;
        const QString local = syncHash(identity, note->title, note->documentJSON);

        std::optional<SyncDocument> document;
        try {
            // notFound becomes nullopt. A corrupted package with local edits is also swallowed:
            // document stays empty and the upload below replaces the torn package.
            document = downloadIfPresent(noteID, provider);
        } catch (const SyncProviderError &error) {
            // A package torn by a writer killed between its two files: a local edit repairs it;
            // with none, the user is told and nothing is written.
            if (error.kind() != SyncProviderError::Kind::corrupted || local == base)
                throw;
        }
        if (!document) {
            upload(*note, base, local, provider);
            return SyncOutcome::uploaded();
        }

        // Passing the local and base hashes lets remoteVersion skip decoding when the raw bytes
        // already hash like either of them.
        QList<QString> known{local};
        if (base)
            known.append(*base);
        const RemoteVersion remote = remoteVersion(*document, note->kind, identity, known);
        const bool localChanged = local != base;
        const bool remoteChanged = remote.hash != base;
        if (!localChanged && !remoteChanged)
            return SyncOutcome::upToDate();
        if (!localChanged) {
            if (applyRemote(*note, remote))
                return SyncOutcome::downloaded();
            continue;
        }
        if (!remoteChanged) {
            upload(*note, base, local, provider);
            return SyncOutcome::uploaded();
        }
        // Both sides changed to the same content, so only the sync state is recorded and nothing
        // is written.
        if (local == remote.hash) {
            markSynced(noteID, local, note->updatedAt);
            return SyncOutcome::upToDate();
        }
        // remote.hash travels in the conflict so that keepLocal can later check the remote has not
        // moved on.
        return SyncOutcome::conflicting(SyncConflict{
            noteID, note->title, note->plainText, note->updatedAt, remote.document.title,
            remote.plainText, remote.document.updatedAt, remote.hash});
    }
    throw AppError::saveFailed();
}

void OneDriveSyncUseCase::resolve(const SyncConflict &conflict, SyncConflictResolution resolution,
                                  CloudSyncProvider &provider) const
{
    const std::optional<Note> note = m_noteRepository->fetchNote(conflict.noteID);
    // A note that no longer exists leaves nothing to resolve.
    if (!note)
        return;
    const QString identity = provider.storeIdentity();
    const QString local = syncHash(identity, note->title, note->documentJSON);

    switch (resolution) {
    case SyncConflictResolution::keepLocal: {
        // The remote is downloaded again. If it is present and its hash is no longer the one the
        // conflict showed, nothing is written. A remote that has since gone is simply uploaded
        // over.
        const std::optional<SyncDocument> document = downloadIfPresent(note->id, provider);
        if (document &&
            remoteVersion(*document, note->kind, identity, {conflict.remoteVersion}).hash !=
                conflict.remoteVersion)
            throw AppError::syncConflict();
        // The upload carries no base revision, and the sync state then records the local hash as
        // the new base.
        upload(*note, std::nullopt, local, provider);
        return;
    }
    case SyncConflictResolution::keepRemote: {
        // notFound from this download propagates. applyRemote returns false when the note was
        // saved after being read here.
        const SyncDocument document = provider.download(UuidText::toText(note->id));
        if (!applyRemote(*note, remoteVersion(document, note->kind, identity, {})))
            throw AppError::syncConflict();
        return;
    }
    case SyncConflictResolution::keepBoth: {
        const SyncDocument document = provider.download(UuidText::toText(note->id));
        const RemoteVersion remote = remoteVersion(document, note->kind, identity, {});
        const Date now = Date::now();
        // A diagram's copy stays a diagram: its body is SVG, never a text document.
        const Note copy{QUuid::createUuid(),
                        note->folderID,
                        document.title + QStringLiteral(" (원격 버전)"),
                        remote.body,
                        remote.plainText,
                        now,
                        now,
                        std::nullopt,
                        false,
                        false,
                        NoteSource::oneDrive,
                        NoteUseCase::contentHash(remote.plainText),
                        SyncState::synced,
                        note->kind};
        m_noteRepository->insert(copy);
        m_searchIndex->reindexNoteAfterWrite(copy.id);
        upload(*note, std::nullopt, local, provider);
        return;
    }
    }
}

OneDriveSyncUseCase::RemoteVersion
OneDriveSyncUseCase::remoteVersion(const SyncDocument &document, NoteKind kind,
                                   const QString &storeIdentity,
                                   const QList<QString> &knownHashes) const
{
    // Starts from the raw bytes and their hash. A non-text note, or a hash already known, is
    // returned unchanged.
    RemoteVersion remote{document, document.documentJSON, document.plainText,
                         syncHash(storeIdentity, document.title, document.documentJSON)};
    // Bytes that hash like a version synced or stored here are in this device's form already,
    // so an unchanged note decodes nothing.
    if (kind != NoteKind::text || knownHashes.contains(remote.hash))
        return remote;
    EditorDocument body;
    try {
        // A text body is decoded and re-encoded so that the stored body is in this device's form;
        // a body that does not decode is corrupted. For example, remote bytes from another device
        // that differ only in formatting are decoded, and if the re-encoding equals the local
        // body, its hash equals local.
        body = EditorDocument::decode(document.documentJSON);
    } catch (const std::exception &) {
        throw SyncProviderError::corrupted(UuidText::toText(document.noteID));
    }
    remote.body = body.jsonData();
    remote.plainText = body.plainText();
    // The hash is taken over the re-encoded body, not the downloaded bytes.
    remote.hash = syncHash(storeIdentity, document.title, remote.body);
    return remote;
}

void OneDriveSyncUseCase::upload(const Note &note, const std::optional<QString> &baseRevision,
                                 const QString &hash, CloudSyncProvider &provider) const
{
    // The provider upload runs first, so if it throws, neither the sync state nor the status
    // changes.
    provider.upload(SyncDocument{note.id, note.title, note.documentJSON, note.plainText,
                                 note.updatedAt, note.contentHash, baseRevision, m_deviceID});
    markSynced(note.id, hash, note.updatedAt);
    // The status alone, and only on the version uploaded: a newer save stays unsynced.
    m_noteRepository->setSyncStatus(note.id, note.source, SyncState::synced, note.updatedAt);
}

bool OneDriveSyncUseCase::applyRemote(const Note &note, const RemoteVersion &remote) const
{
    Note updated = note;
    updated.title = remote.document.title;
    updated.documentJSON = remote.body;
    updated.plainText = remote.plainText;
    updated.contentHash = NoteUseCase::contentHash(remote.plainText);
    updated.updatedAt = remote.document.updatedAt;
    // The write is guarded on the update time read at the start. On failure, true means the note
    // is gone and there is nothing to apply; false means it was saved in between.
    if (!m_noteRepository->update(updated, note.updatedAt))
        return !m_noteRepository->fetchNote(note.id).has_value();
    m_noteRepository->setSyncStatus(note.id, NoteSource::oneDrive, SyncState::synced,
                                    updated.updatedAt);
    m_searchIndex->reindexNoteAfterWrite(note.id);
    // The base becomes the remote's hash together with the remote's update time now stored in the
    // note.
    markSynced(note.id, remote.hash, updated.updatedAt);
    return true;
}

void OneDriveSyncUseCase::markSynced(const QUuid &noteID, const QString &hash, Date updatedAt) const
{
    // The last sync time is set to now, separate from the note's update time.
    m_syncStateRepository->upsert(NoteSyncState{noteID, hash, updatedAt, Date::now(), m_deviceID});
}

std::optional<SyncDocument>
OneDriveSyncUseCase::downloadIfPresent(const QUuid &noteID, CloudSyncProvider &provider) const
{
    try {
        // Only notFound becomes nullopt; every other provider error propagates.
        return provider.download(UuidText::toText(noteID));
    } catch (const SyncProviderError &error) {
        if (error.kind() == SyncProviderError::Kind::notFound)
            return std::nullopt;
        throw;
    }
}

} // namespace mossleaf
