#pragma once

#include "Features/Editor/State/EditorClock.h"
#include "Features/Editor/State/PreparedNote.h"
#include "Features/Editor/State/StagedEdit.h"
#include "Foundation/Date.h"
#include "Services/NoteRevisionUseCase.h"
#include "Services/StorageExecutor.h"
#include "Storage/Note.h"
#include "Storage/NoteRevision.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QUuid>
#include <exception>
#include <memory>
#include <optional>

namespace mossleaf {

// The version history of the note open in an editor pane: the revisions as last listed, the
// time of the last periodic or manual revision, and the storage calls behind saving a version,
// the automatic revision after saves and restoring a revision.
class PaneRevisionHistory : public QObject
{
    Q_OBJECT

public:
    PaneRevisionHistory(NoteRevisionUseCase revisionUseCase, std::shared_ptr<EditorClock> clock,
                        QObject *parent = nullptr);

    void setClock(std::shared_ptr<EditorClock> clock);

    const QList<NoteRevision> &revisions() const { return m_revisions; }
    const std::optional<Date> &lastSnapshotAt() const { return m_lastSnapshotAt; }

    // Forgets the listed revisions; an opened note counts from now for the automatic revision.
    void noteOpened(const std::optional<QUuid> &noteID);

    // Lists the open note's revisions, newest first.
    QFuture<void> load();
    // Keeps the note, with the edit applied when there is one, as a revision; `movesSnapshotTime`
    // when it is a manual version. False when it could not be stored (the failure is reported).
    QFuture<bool> snapshot(const Note &base, const std::optional<StagedEdit> &edit,
                           NoteRevisionReason reason, bool movesSnapshotTime);
    // The revision after a written save, at most once per periodic interval.
    QFuture<void> takePeriodicSnapshotIfNeeded(const Note &stored);
    // Writes the revision's body into its note; the result is the stored note, prepared.
    QFuture<StorageOutcome<PreparedNote>> restore(const QUuid &revisionID) const;

Q_SIGNALS:
    void changed();
    void failed(const QString &message, std::exception_ptr error);

private:
    const NoteRevisionUseCase m_revisionUseCase;
    std::shared_ptr<EditorClock> m_clock;
    std::optional<QUuid> m_noteID;
    QList<NoteRevision> m_revisions;
    std::optional<Date> m_lastSnapshotAt;
};

} // namespace mossleaf
