/*
 * Submits the storing of a closed document's edits to the shared SaveCoordinator, as a closure the
 * coordinator may run more than once. Each run stores through the document's own save chain on the
 * storage executor, passing true as the last argument where the pane's own saves pass false. A run
 * finishes with the edits when storing failed, and the observer is attached to the first run only.
 */
#include "Features/Editor/State/ClosedPaneWrite.h"

#include "Features/Editor/State/SaveCoordinator.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(closedPaneLog, "com.mossleaf.app.editor")

} // namespace

QFuture<std::optional<UnstoredEdits>> ClosedPaneWrite::submit(QObject *context,
                                                              Observer observer) const
{
    // The message is left empty here; a failed run fills it with the storage error.
    const UnstoredEdits edits{paneInstanceID, document.base.id, edit.title, QString()};
    // Shared by every copy of the closure, so only the first run reports to the observer.
    auto firstRun = std::make_shared<bool>(true);
    // The closure captures a copy of the whole write, so it outlives the pane that submitted it.
    return SaveCoordinator::shared().addWrite(
        edits, [write = *this, edits, firstRun, watcher = QPointer<QObject>(context), observer] {
            QFuture<StorageOutcome<NoteSaveChain::Result>> stored =
                StorageExecutor::attempt([write] {
                    return write.document.chain->store(write.notes, write.revisions,
                                                       write.document.base, write.edit, true);
                });
            // Needs both a live context and an observer; a submit without them gets no watcher.
            if (std::exchange(*firstRun, false) && watcher && observer) {
                // A watcher, not a continuation: it goes with its context and leaves nothing queued
                // behind when the application quits.
                auto *finished = new QFutureWatcher<StorageOutcome<NoteSaveChain::Result>>(watcher);
                QObject::connect(finished, &QFutureWatcherBase::finished, watcher,
                                 [finished, observer] {
                                     // Deleted later because the watcher is still emitting while
                                     // this runs.
                                     finished->deleteLater();
                                     observer(finished->result());
                                 });
                finished->setFuture(stored);
            }
            return stored.then([edits](const StorageOutcome<NoteSaveChain::Result> &outcome)
                                   -> std::optional<UnstoredEdits> {
                // Success leaves nothing unstored.
                if (outcome.succeeded())
                    return std::nullopt;
                qCWarning(closedPaneLog)
                    << "edits of a closed document not stored yet:" << outcome.errorMessage;
                return UnstoredEdits{edits.paneInstanceID, edits.noteID, edits.title,
                                     outcome.errorMessage};
            });
        });
}

} // namespace mossleaf
