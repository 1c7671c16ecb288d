/*
 * Keeps the revision list and the last-snapshot time of the note open in a pane. Each storage call
 * runs through StorageExecutor, and its result is handled on this object's thread through
 * `.then(this, ...)`. noteOpened sets the note and restarts the snapshot timing. load fills
 * m_revisions, snapshot and takePeriodicSnapshotIfNeeded write revisions, and restore hands back a
 * prepared note. Any storage failure is sent out through failed.
 */
#include "Features/Editor/State/PaneRevisionHistory.h"

#include <limits>

namespace mossleaf {

PaneRevisionHistory::PaneRevisionHistory(NoteRevisionUseCase revisionUseCase,
                                         std::shared_ptr<EditorClock> clock, QObject *parent)
    : QObject(parent), m_revisionUseCase(std::move(revisionUseCase)), m_clock(std::move(clock))
{
}

void PaneRevisionHistory::setClock(std::shared_ptr<EditorClock> clock)
{
    m_clock = std::move(clock);
}

void PaneRevisionHistory::noteOpened(const std::optional<QUuid> &noteID)
{
    m_noteID = noteID;
    // With no note open there is no periodic timing at all. An opened note starts its interval
    // now, so its first periodic revision waits a full interval.
    m_lastSnapshotAt = noteID ? std::optional(m_clock->now()) : std::nullopt;
    // changed is emitted only when there was a list to forget.
    if (m_revisions.isEmpty())
        return;
    m_revisions.clear();
    Q_EMIT changed();
}

QFuture<void> PaneRevisionHistory::load()
{
    if (!m_noteID)
        return QtFuture::makeReadyFuture();
    // Copied so the completion can tell whether the pane still shows the same note.
    const QUuid noteID = *m_noteID;
    // The use case is captured by value, so the worker uses its own copy and not this object's
    // member.
    return StorageExecutor::attempt(
               [revisions = m_revisionUseCase, noteID] { return revisions.revisions(noteID); })
        .then(this, [this, noteID](const StorageOutcome<QList<NoteRevision>> &outcome) {
            if (!outcome.succeeded()) {
                Q_EMIT failed(outcome.errorMessage, outcome.error);
                return;
            }
            // Drops a list for a note that is no longer open. It also drops a list equal to the
            // current one, so changed is not emitted needlessly.
            if (m_noteID != noteID || m_revisions == *outcome.value)
                return;
            m_revisions = *outcome.value;
            Q_EMIT changed();
        });
}

QFuture<bool> PaneRevisionHistory::snapshot(const Note &base, const std::optional<StagedEdit> &edit,
                                            NoteRevisionReason reason, bool movesSnapshotTime)
{
    // The edit is applied to the base inside the worker, so building the stored note stays off the
    // GUI thread.
    return StorageExecutor::attempt([revisions = m_revisionUseCase, base, edit, reason] {
               revisions.createSnapshot(edit ? edit->appliedTo(base) : base, reason);
           })
        .then(this, [this, movesSnapshotTime](const StorageOutcome<std::monostate> &outcome) {
            if (!outcome.succeeded()) {
                Q_EMIT failed(outcome.errorMessage, outcome.error);
                return false;
            }
            // Only a manual version restarts the periodic interval; other snapshots leave the
            // timing as it was.
            if (movesSnapshotTime)
                m_lastSnapshotAt = m_clock->now();
            return true;
        });
}

QFuture<void> PaneRevisionHistory::takePeriodicSnapshotIfNeeded(const Note &stored)
{
    const std::optional<Date> previous = m_lastSnapshotAt;
    // With no previous time, elapsed is infinity and the interval check never skips. Example: a
    // snapshot 30 seconds ago gives 30, which skips only when the interval is longer than 30.
    const double elapsed =
        previous ? m_clock->now().secondsSince(*previous) : std::numeric_limits<double>::infinity();
    if (elapsed < NoteRevisionUseCase::periodicSnapshotInterval)
        return QtFuture::makeReadyFuture();
    // Moved now, so a save finishing before this snapshot does not take another one.
    const Date started = m_clock->now();
    m_lastSnapshotAt = started;
    return StorageExecutor::attempt([revisions = m_revisionUseCase, stored] {
               revisions.createSnapshot(stored, NoteRevisionReason::periodicEdit);
           })
        .then(this, [this, previous, started](const StorageOutcome<std::monostate> &outcome) {
            // The failure is reported, but the timing below is still restored.
            if (!outcome.succeeded())
                Q_EMIT failed(outcome.errorMessage, outcome.error);
            // A note opened meanwhile keeps the time of its own opening.
            if (m_lastSnapshotAt != started)
                return;
            // On success the interval restarts when the write completes. On failure it goes back
            // to the earlier time, so the next save tries again.
            m_lastSnapshotAt = outcome.succeeded() ? std::optional(m_clock->now()) : previous;
        });
}

QFuture<StorageOutcome<PreparedNote>> PaneRevisionHistory::restore(const QUuid &revisionID) const
{
    // Restoring and preparing run together on the worker, so decoding the restored body also stays
    // off the GUI thread.
    return StorageExecutor::attempt([revisions = m_revisionUseCase, revisionID] {
        return PreparedNote::prepare(revisions.restore(revisionID));
    });
}

} // namespace mossleaf
