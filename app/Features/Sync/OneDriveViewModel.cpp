/*
 * Runs whole syncs, save-triggered syncs and conflict resolutions as jobs on a single-thread pool,
 * so they touch the folder one at a time. Their results are applied on this object's thread
 * through QFuture continuations bound to this. Each job copies the use cases, the folder and the
 * device id into its lambda and builds its own provider. Results come back as RunResult or
 * NoteResult values. The continuations update the conflicts, the error message and the summary,
 * emit changed(), and report the folder unusable when the error was securityBookmarkExpired.
 */
#include "Features/Sync/OneDriveViewModel.h"

#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/OneDriveFolderSyncProvider.h"
#include "Foundation/MossleafError.h"
#include "Storage/AppError.h"

#include <QtConcurrent/QtConcurrentRun>

namespace mossleaf {

namespace {

bool isKind(const std::exception &error, AppError::Kind kind)
{
    // False for any exception that is not an AppError.
    const auto *appError = dynamic_cast<const AppError *>(&error);
    return appError && appError->kind() == kind;
}

bool isFolderGone(const std::exception &error)
{
    return isKind(error, AppError::Kind::securityBookmarkExpired);
}

} // namespace

// The counts per outcome. errorMessage is set when the run stopped early; conflicts found before
// the stop are kept.
struct OneDriveViewModel::RunResult
{
    int uploaded = 0;
    int downloaded = 0;
    int upToDate = 0;
    QList<SyncConflict> conflicts;
    std::optional<QString> errorMessage;
    bool folderGone = false;
};

struct OneDriveViewModel::NoteResult
{
    std::optional<SyncConflict> conflict;
    std::optional<QString> errorMessage;
    bool folderGone = false;
};

OneDriveViewModel::OneDriveViewModel(FolderAccessService *folderAccessService,
                                     OneDriveSyncUseCase syncUseCase, NoteUseCase noteUseCase,
                                     QString deviceID, QObject *parent)
    : QObject(parent), m_folderAccessService(folderAccessService),
      m_syncUseCase(std::move(syncUseCase)), m_noteUseCase(std::move(noteUseCase)),
      m_deviceID(std::move(deviceID))
{
    // With one thread, jobs run one after another in the order they were queued.
    m_worker.setMaxThreadCount(1);
}

OneDriveViewModel::~OneDriveViewModel()
{
    // The syncNoteAfterSave job uses this object's mutex and waiting set, so the destructor waits
    // for every queued job to finish.
    m_worker.waitForDone();
}

QFuture<void> OneDriveViewModel::syncAll()
{
    const std::optional<QString> folder = m_folderAccessService->folderURL();
    // Without a folder, the message is shown and nothing is queued.
    if (!folder) {
        m_errorMessage = QStringLiteral("먼저 동기화할 폴더를 선택하세요.");
        Q_EMIT changed();
        return QtFuture::makeReadyFuture();
    }
    m_isSyncing = true;
    m_errorMessage.reset();
    // Conflicts are cleared before the run, so this run's conflicts replace earlier ones.
    m_conflicts.clear();
    Q_EMIT changed();
    // The job captures copies, not this.
    return QtConcurrent::run(&m_worker,
                             [syncUseCase = m_syncUseCase, noteUseCase = m_noteUseCase,
                              folder = *folder, deviceID = m_deviceID] {
                                 return runAll(syncUseCase, noteUseCase, folder, deviceID);
                             })
        .then(this, [this](const RunResult &result) { finishRun(result); });
}

OneDriveViewModel::RunResult OneDriveViewModel::runAll(const OneDriveSyncUseCase &syncUseCase,
                                                       const NoteUseCase &noteUseCase,
                                                       const QString &folder,
                                                       const QString &deviceID)
{
    RunResult result;
    OneDriveFolderSyncProvider provider(folder, deviceID);
    try {
        // A missing root throws here and ends the run before anything is listed. The listing is
        // taken once, keyed by id, and shared by every note of the run.
        const QString identity = provider.storeIdentity();
        QHash<QString, RemoteNote> listing;
        for (const RemoteNote &remote : provider.listRemoteNotes())
            listing.insert(remote.id, remote);
        for (const NoteSummary &note : syncUseCase.notesToSync()) {
            SyncOutcome outcome;
            try {
                outcome = syncUseCase.sync(note, listing, identity, provider);
            } catch (const std::exception &) {
                // Deleted after the list was read, before or during its sync: nothing is left
                // to sync, and its sync state can no longer be stored.
                if (!noteUseCase.note(note.id))
                    continue;
                // An error for a note that still exists ends the whole run.
                throw;
            }
            switch (outcome.kind) {
            case SyncOutcome::Kind::conflict:
                result.conflicts.append(*outcome.conflict);
                break;
            case SyncOutcome::Kind::upToDate:
                ++result.upToDate;
                break;
            case SyncOutcome::Kind::uploaded:
                ++result.uploaded;
                break;
            case SyncOutcome::Kind::downloaded:
                ++result.downloaded;
                break;
            }
        }
    } catch (const std::exception &error) {
        result.errorMessage = MossleafError::messageOf(error);
        result.folderGone = isFolderGone(error);
    }
    return result;
}

void OneDriveViewModel::finishRun(const RunResult &result)
{
    // On an error the summary keeps its previous text. The conflict count is m_conflicts' size,
    // which includes any conflicts added by save-triggered syncs during the run.
    m_conflicts.append(result.conflicts);
    if (result.errorMessage) {
        m_errorMessage = result.errorMessage;
    } else {
        m_lastSyncSummary =
            QStringLiteral("업로드 %1개 · 다운로드 %2개 · 최신 상태 %3개 · 충돌 %4개")
                .arg(result.uploaded)
                .arg(result.downloaded)
                .arg(result.upToDate)
                .arg(m_conflicts.size());
    }
    m_isSyncing = false;
    Q_EMIT changed();
    if (result.folderGone)
        m_folderAccessService->reportFolderUnusable();
}

QFuture<void> OneDriveViewModel::syncNoteAfterSave(const QUuid &id)
{
    const std::optional<QString> folder = m_folderAccessService->folderURL();
    {
        const QMutexLocker locker(&m_waitingMutex);
        // A note already queued but not yet started is not queued again. For example, three saves
        // while a long run is ahead of them produce one job.
        if (!folder || m_waitingNotes.contains(id))
            return QtFuture::makeReadyFuture();
        m_waitingNotes.insert(id);
    }
    return QtConcurrent::run(
               &m_worker,
               [this, syncUseCase = m_syncUseCase, folder = *folder, deviceID = m_deviceID, id] {
                   {
                       // From here a later save needs a sync of its own.
                       const QMutexLocker locker(&m_waitingMutex);
                       // The id is removed as soon as the job starts, so a save after this point
                       // queues another sync.
                       m_waitingNotes.remove(id);
                   }
                   NoteResult result;
                   OneDriveFolderSyncProvider provider(folder, deviceID);
                   try {
                       result.conflict = syncUseCase.sync(id, provider).conflict;
                   } catch (const std::exception &error) {
                       // Of an error, only whether the folder is gone is kept; no message is
                       // shown.
                       result.folderGone = isFolderGone(error);
                   }
                   return result;
               })
        .then(this, [this](const NoteResult &result) {
            if (result.conflict)
                addConflict(*result.conflict);
            if (result.folderGone)
                m_folderAccessService->reportFolderUnusable();
        });
}

QFuture<void> OneDriveViewModel::resolve(const SyncConflict &conflict,
                                         SyncConflictResolution resolution)
{
    const std::optional<QString> folder = m_folderAccessService->folderURL();
    if (!folder)
        return QtFuture::makeReadyFuture();
    return QtConcurrent::run(
               &m_worker,
               [syncUseCase = m_syncUseCase, folder = *folder, deviceID = m_deviceID, conflict,
                resolution] {
                   NoteResult result;
                   OneDriveFolderSyncProvider provider(folder, deviceID);
                   try {
                       syncUseCase.resolve(conflict, resolution, provider);
                   } catch (const std::exception &error) {
                       result.errorMessage = MossleafError::messageOf(error);
                       result.folderGone = isFolderGone(error);
                       // The remote changed since the user looked: show what is
                       // there now in place of the stale conflict.
                       if (isKind(error, AppError::Kind::syncConflict)) {
                           try {
                               // If the fresh sync ends in something other than a conflict, such
                               // as an upload, no conflict is returned.
                               result.conflict =
                                   syncUseCase.sync(conflict.noteID, provider).conflict;
                           } catch (const std::exception &) {
                               // The stale conflict stays listed with the message.
                           }
                       }
                   }
                   return result;
               })
        .then(this, [this, id = conflict.noteID](const NoteResult &result) {
            // On an error the message is shown, and the listed conflict for the note is replaced
            // only if a fresh one came back. On success the note's conflict is removed.
            if (result.errorMessage) {
                m_errorMessage = result.errorMessage;
                if (result.conflict) {
                    for (SyncConflict &listed : m_conflicts) {
                        if (listed.id() == id)
                            listed = *result.conflict;
                    }
                }
            } else {
                m_conflicts.removeIf([&](const SyncConflict &listed) { return listed.id() == id; });
            }
            Q_EMIT changed();
            if (result.folderGone)
                m_folderAccessService->reportFolderUnusable();
        });
}

void OneDriveViewModel::chooseFolder()
{
    m_folderAccessService->chooseFolder();
}

void OneDriveViewModel::clearFolder()
{
    m_folderAccessService->clear();
}

void OneDriveViewModel::addConflict(const SyncConflict &conflict)
{
    // A second conflict for a note already listed is ignored; the first stays, and changed() is
    // not emitted.
    for (const SyncConflict &listed : m_conflicts) {
        if (listed.id() == conflict.id())
            return;
    }
    m_conflicts.append(conflict);
    Q_EMIT changed();
}

} // namespace mossleaf
