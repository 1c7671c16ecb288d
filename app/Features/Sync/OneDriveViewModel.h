#pragma once

#include "Features/Sync/OneDriveSyncUseCase.h"
#include "Services/NoteUseCase.h"

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <optional>

namespace mossleaf {

class FolderAccessService;

// The application's one sync state: runs a sync of every note, syncs a note after each save,
// keeps the unresolved conflicts and applies the user's choice for them. All syncs run one at
// a time on a worker of its own, so two syncs never interleave; after-save syncs of a note that
// is still waiting coalesce. Each operation builds a folder provider from the folder in use at
// its start. Lives on the GUI thread; the futures let callers wait for the state to be applied.
class OneDriveViewModel : public QObject
{
    Q_OBJECT

public:
    OneDriveViewModel(FolderAccessService *folderAccessService, OneDriveSyncUseCase syncUseCase,
                      NoteUseCase noteUseCase, QString deviceID, QObject *parent = nullptr);
    ~OneDriveViewModel() override;

    bool isSyncing() const { return m_isSyncing; }
    const QList<SyncConflict> &conflicts() const { return m_conflicts; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<QString> &lastSyncSummary() const { return m_lastSyncSummary; }
    FolderAccessService *folderAccessService() const { return m_folderAccessService; }

    // Syncs every note not in the trash, stopping at the first failure.
    QFuture<void> syncAll();
    // Silent: a failure is dropped, a new conflict joins the list once.
    QFuture<void> syncNoteAfterSave(const QUuid &id);
    QFuture<void> resolve(const SyncConflict &conflict, SyncConflictResolution resolution);
    void chooseFolder();
    void clearFolder();

Q_SIGNALS:
    void changed();

private:
    struct RunResult;
    struct NoteResult;

    static RunResult runAll(const OneDriveSyncUseCase &syncUseCase, const NoteUseCase &noteUseCase,
                            const QString &folder, const QString &deviceID);
    void finishRun(const RunResult &result);
    void addConflict(const SyncConflict &conflict);

    FolderAccessService *m_folderAccessService;
    OneDriveSyncUseCase m_syncUseCase;
    NoteUseCase m_noteUseCase;
    QString m_deviceID;
    bool m_isSyncing = false;
    QList<SyncConflict> m_conflicts;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_lastSyncSummary;
    // Notes whose after-save sync is queued and not yet started.
    QMutex m_waitingMutex;
    QSet<QUuid> m_waitingNotes;
    QThreadPool m_worker;
};

} // namespace mossleaf
