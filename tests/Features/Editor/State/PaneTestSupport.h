#pragma once

#include "Document/EditorDocument.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/State/SaveCoordinator.h"
#include "ManualClock.h"
#include "RecordingRichEditor.h"
#include "ServiceDatabase.h"
#include "Services/StorageExecutor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {

// Runs the GUI event loop until the future is done, so continuations on the GUI thread run.
template <typename T> void await(const QFuture<T> &future)
{
    const QDeadlineTimer deadline(10'000);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(future.isFinished()) << "operation did not finish";
}

// Lets every piece of storage work queued so far finish and report back.
inline void settle()
{
    await(StorageExecutor::attempt([] {}));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Panes built over a migrated database with a recording editor page and a clock the test moves.
class PaneTest : public testing::Test, protected ServiceDatabase
{
protected:
    // A pane closed while its page hangs waits for the page until the clock says it waited
    // long enough; its last write then goes before the next test.
    void TearDown() override
    {
        clock->advance(60);
        settle();
    }

    struct Pane
    {
        std::unique_ptr<EditorViewModel> model;
        std::shared_ptr<RecordingRichEditor::Calls> page;
        QList<Note> updates;
        int tagChanges = 0;
        QList<QUrl> opened;

        EditorViewModel *operator->() const { return model.get(); }
    };

    std::unique_ptr<Pane> makePane(bool ready = true)
    {
        auto pane = std::make_unique<Pane>();
        pane->page = std::make_shared<RecordingRichEditor::Calls>();
        pane->model = std::make_unique<EditorViewModel>(
            notes, tags, revisions, std::make_unique<RecordingRichEditor>(pane->page),
            AttachmentStorage([this] { return directory.filePath("Attachments"); }));
        pane->model->setClock(clock);
        Pane *raw = pane.get();
        QObject::connect(pane->model.get(), &EditorViewModel::noteUpdated,
                         [raw](const Note &note) { raw->updates.append(note); });
        QObject::connect(pane->model.get(), &EditorViewModel::tagsChanged,
                         [raw] { ++raw->tagChanges; });
        pane->model->setUrlOpener([raw](const QUrl &url) {
            raw->opened.append(url);
            return true;
        });
        if (ready)
            pane->model->editorBridgeDidBecomeReady(nullptr);
        return pane;
    }

    // A ready pane with the note open.
    std::unique_ptr<Pane> paneShowing(const Note &note)
    {
        auto pane = makePane();
        await((*pane)->load(note.id));
        return pane;
    }

    Note makeNote(const QString &title, const QString &text)
    {
        Note note = notes.createNote(std::nullopt);
        note = NoteUseCase::updatedNote(note, title, EditorDocument::fromPlainText(text), text);
        notes.save(note);
        return note;
    }

    Note stored(const QUuid &id) { return *notes.note(id); }

    // What the page posts after the user typed the given text.
    static void type(Pane &pane, const QString &text)
    {
        pane->editorBridgeDidChangeDocument(nullptr, EditorDocument::fromPlainText(text), text);
    }

    QList<NoteRevisionReason> reasons(const QUuid &noteID)
    {
        QList<NoteRevisionReason> result;
        for (const NoteRevision &revision : revisions.revisions(noteID))
            result.append(revision.reason);
        return result;
    }

    // Moves the panes' time on: autosave pauses that end on the way store their edits, and the
    // storage work they start is let finish.
    void advanceClock(double seconds)
    {
        clock->advance(seconds);
        settle();
    }

    // Every flush the panes registered, with a limit no test reaches.
    static FlushReport flushAll()
    {
        const QFuture<FlushReport> report =
            SaveCoordinator::shared().flushAll(std::chrono::seconds(30));
        await(report);
        return report.isFinished() ? report.result() : FlushReport{};
    }

    const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

} // namespace mossleaf
