#pragma once

#include "Features/Editor/State/NoteSaveChain.h"
#include "Features/Editor/State/PageDocument.h"
#include "Features/Editor/State/StagedEdit.h"
#include "Features/Editor/State/UnstoredEdits.h"
#include "Services/NoteRevisionUseCase.h"
#include "Services/NoteUseCase.h"
#include "Services/StorageExecutor.h"

#include <QFuture>
#include <QUuid>
#include <functional>
#include <optional>

class QObject;

namespace mossleaf {

// Stores edits of a document that no pane shows any more: the pane moved on to another document
// or was closed. Nobody is left to resolve a conflict, so refused edits are kept as a revision,
// and edits of a note that is gone become a new note.
struct ClosedPaneWrite
{
    using Observer = std::function<void(const StorageOutcome<NoteSaveChain::Result> &outcome)>;

    NoteUseCase notes;
    NoteRevisionUseCase revisions;
    QUuid paneInstanceID;
    PageDocument document;
    StagedEdit edit;

    // Hands the write to the shared save coordinator, which runs it at once and again in each
    // flush until it is stored. The observer sees the first run's outcome on the GUI thread
    // while its context lives. The future finishes with the edits left unstored by that run.
    QFuture<std::optional<UnstoredEdits>> submit(QObject *context = nullptr,
                                                 Observer observer = {}) const;
};

} // namespace mossleaf
