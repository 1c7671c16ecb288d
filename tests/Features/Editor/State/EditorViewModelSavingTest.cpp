/*
 * Drives an editor pane over a real database, with a recorded page and a clock the test moves, and
 * checks when edits reach storage and when they must not. Each test makes notes, opens them in one
 * or more panes, feeds documents as the page would report them, then moves the clock, saves,
 * flushes or switches notes and reads the stored row back. Shared state is the note, tag and
 * revision stores, and the shared save coordinator a pane showing a note is registered with.
 * Failures come from SQL triggers or a renamed table, which are undone before the retry.
 */
#include "Features/Editor/State/AutosaveService.h"
#include "Features/Editor/State/SaveCoordinator.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"
#include "Services/StorageExecutor.h"

#include <QSemaphore>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Longer than the pane's 600 ms autosave pause, in seconds.
constexpr double pastThePause = 0.9;

// Adds nothing to the shared pane fixture; it only groups the saving tests under one name.
class EditorViewModelSavingTest : public PaneTest
{
};

TEST_F(EditorViewModelSavingTest, NewPanesStartEmptyAndApart)
{
    // A pane made with false holds its load until the page reports ready, as the test on opening
    // before the page is ready shows.
    auto first = makePane(false);
    auto second = makePane(false);
    EXPECT_EQ((*first)->zoomLevel(), 1.0);
    EXPECT_EQ((*first)->displayMode(), PaneDisplayMode::edit);
    EXPECT_EQ((*first)->textEncodingName(), "UTF-8");
    EXPECT_EQ((*first)->selection(), EditorSelectionState());
    EXPECT_EQ((*first)->selection().activeBlockType, "paragraph");
    EXPECT_FALSE((*first)->note());
    EXPECT_FALSE((*first)->currentDocument());
    // 600'000'000 ns is the 600 ms pause, so pastThePause at 0.9 s is always beyond it.
    EXPECT_EQ((*first)->autosave().debounceNanoseconds(), 600'000'000u);
    // Each pane needs its own identity, autosave and editor; shared ones would let one pane's
    // timer or page act on another pane's note.
    EXPECT_NE((*first)->paneInstanceID(), (*second)->paneInstanceID());
    EXPECT_NE(&(*first)->autosave(), &(*second)->autosave());
    EXPECT_NE(&(*first)->richEditor(), &(*second)->richEditor());
    // The recorded page calls back into this pane's model, so its reports reach the right pane.
    EXPECT_EQ(first->page->delegate, first->model.get());
}

TEST_F(EditorViewModelSavingTest, OpeningANoteShowsItAndNeverWritesIt)
{
    const Note note = makeNote("회의", "첫 줄\n둘째 줄");
    tags.replaceTags(note.id, {tags.findOrCreateTag("업무").id});
    auto pane = paneShowing(note);

    EXPECT_EQ((*pane)->title(), "회의");
    EXPECT_EQ((*pane)->lastPlainText(), "첫 줄\n둘째 줄");
    // Exactly one load: opening sends the document to the page once.
    ASSERT_EQ(pane->page->loads.size(), 1);
    EXPECT_EQ(pane->page->loads.first(), EditorDocument::fromPlainText("첫 줄\n둘째 줄"));
    EXPECT_EQ((*pane)->currentDocument(), pane->page->loads.first());
    EXPECT_EQ((*pane)->baseUpdatedAt(), note.updatedAt);
    ASSERT_EQ((*pane)->noteTags().size(), 1);
    EXPECT_EQ((*pane)->noteTags().first().name, "업무");
    EXPECT_TRUE(SaveCoordinator::shared().isRegistered((*pane)->paneInstanceID()));

    // The page reports the document it was given, and the view sets the title field.
    type(*pane, "첫 줄\n둘째 줄");
    (*pane)->commitTitle();
    // Typing back the same text and committing the unchanged title leaves nothing to store.
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
    // Even past the pause the stored update time is untouched and no update is published.
    advanceClock(pastThePause);
    EXPECT_EQ(stored(note.id).updatedAt, note.updatedAt);
    EXPECT_TRUE(pane->updates.isEmpty());
}

TEST_F(EditorViewModelSavingTest, NoteOpenedBeforeThePageIsReadyIsShownWhenItIs)
{
    const Note note = makeNote("t", "본문");
    auto pane = makePane(false);
    (*pane)->zoomIn();
    (*pane)->setDisplayMode(PaneDisplayMode::preview);
    await((*pane)->load(note.id));
    // The page is not ready, so nothing is sent yet and the load stays parked.
    EXPECT_TRUE(pane->page->loads.isEmpty());
    ASSERT_TRUE((*pane)->pendingLoad());

    (*pane)->editorBridgeDidBecomeReady(nullptr);
    // One zoomIn from the starting 1.0 gives 1.1, which is sent once the page is ready.
    EXPECT_EQ(pane->page->zooms.last(), 1.1);
    // Preview mode reaches the page as a single "not editable".
    EXPECT_EQ(pane->page->editable, QList<bool>({false}));
    ASSERT_EQ(pane->page->loads.size(), 1);
    EXPECT_EQ(pane->page->loads.first(), EditorDocument::fromPlainText("본문"));
    EXPECT_FALSE((*pane)->pendingLoad());
}

TEST_F(EditorViewModelSavingTest, TypingIsStoredAfterThePause)
{
    const Note note = makeNote("t", "before");
    auto pane = paneShowing(note);

    type(*pane, "after");
    EXPECT_TRUE((*pane)->hasUnsavedChanges());
    EXPECT_EQ(stored(note.id).plainText, "before");
    // 0.59 s is still inside the 600 ms pause; the next 0.02 s brings it to 0.61 s, past it.
    advanceClock(0.59);
    EXPECT_TRUE((*pane)->hasUnsavedChanges()) << "stored before the pause ended";
    advanceClock(0.02);
    ASSERT_FALSE((*pane)->hasUnsavedChanges());

    const Note saved = stored(note.id);
    EXPECT_EQ(saved.plainText, "after");
    // The stored row is built from the reported text: its document JSON and content hash both
    // derive from "after".
    EXPECT_EQ(saved.documentJSON, EditorDocument::fromPlainText("after").jsonData());
    EXPECT_EQ(saved.contentHash, NoteUseCase::contentHash("after"));
    // The pane's base time follows the stored row, so its next save is not taken as someone else's
    // change.
    EXPECT_EQ((*pane)->baseUpdatedAt(), saved.updatedAt);
    ASSERT_EQ(pane->updates.size(), 1);
    EXPECT_EQ(pane->updates.first(), saved);
    EXPECT_FALSE((*pane)->isSaving());
}

TEST_F(EditorViewModelSavingTest, TitleChangesAreStagedOnlyWhenTheTitleDiffers)
{
    const Note note = makeNote("old", "body");
    auto pane = paneShowing(note);
    (*pane)->commitTitle();
    EXPECT_FALSE((*pane)->hasUnsavedChanges());

    (*pane)->setTitle("new");
    (*pane)->commitTitle();
    EXPECT_TRUE((*pane)->hasUnsavedChanges());
    await((*pane)->saveNow());
    EXPECT_EQ(stored(note.id).title, "new");
    EXPECT_EQ(stored(note.id).plainText, "body");
}

TEST_F(EditorViewModelSavingTest, SavesOfOnePaneNeverConflictWithEachOther)
{
    const Note note = makeNote("t", "");
    auto pane = paneShowing(note);

    // Save menu, autosave and the quit flush overlapping, each with a newer edit.
    type(*pane, "a");
    // Three saves overlap, each started after a newer edit; the pane's own earlier saves must not
    // make its later ones look stale.
    const QFuture<void> first = (*pane)->saveNow();
    type(*pane, "ab");
    const QFuture<void> second = (*pane)->saveNow();
    type(*pane, "abc");
    // The quit flush gets a 30 s bound, far beyond what this test needs.
    const QFuture<FlushReport> third = SaveCoordinator::shared().flushAll(std::chrono::seconds(30));
    await(first);
    await(second);
    await(third);
    settle();

    EXPECT_FALSE((*pane)->externalConflict());
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
    EXPECT_EQ(stored(note.id).plainText, "abc");
    EXPECT_EQ((*pane)->baseUpdatedAt(), stored(note.id).updatedAt);
}

TEST_F(EditorViewModelSavingTest, QuitFlushStoresEveryPane)
{
    const Note first = makeNote("first", "");
    const Note second = makeNote("second", "");
    auto left = makePane();
    auto right = makePane();
    await((*left)->load(first.id));
    await((*right)->load(second.id));
    type(*left, "left pane");
    type(*right, "right pane");

    flushAll();
    EXPECT_EQ(stored(first.id).plainText, "left pane");
    EXPECT_EQ(stored(second.id).plainText, "right pane");
    EXPECT_FALSE((*left)->hasUnsavedChanges());
    EXPECT_FALSE((*right)->hasUnsavedChanges());
}

TEST_F(EditorViewModelSavingTest, SaveFinishingAfterANewerEditLeavesTheNoteUnsavedUntilFlushed)
{
    const Note note = makeNote("t", "");
    auto pane = paneShowing(note);

    type(*pane, "older");
    const QFuture<void> save = (*pane)->saveNow();
    type(*pane, "newer");
    await(save);
    // The save captured "older" when it started; "newer", typed after, is still pending.
    EXPECT_EQ(stored(note.id).plainText, "older");
    EXPECT_TRUE((*pane)->hasUnsavedChanges()) << "the newer edit is not stored yet";

    flushAll();
    EXPECT_EQ(stored(note.id).plainText, "newer");
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
}

TEST_F(EditorViewModelSavingTest, OpeningAnotherNoteStoresTheFirstAndTheLateTimerTouchesNeither)
{
    const Note first = makeNote("first", "");
    const Note second = makeNote("second", "untouched");
    auto pane = paneShowing(first);
    type(*pane, "typed just before switching");
    // Switching notes stores the first note's pending edit before showing the second.
    await((*pane)->load(second.id));

    EXPECT_EQ(stored(first.id).plainText, "typed just before switching");
    // The first note's timer still falls due after the switch, yet writes nothing to the second.
    advanceClock(pastThePause);
    EXPECT_EQ(stored(second.id).updatedAt, second.updatedAt);
    EXPECT_EQ(stored(second.id).plainText, "untouched");
    EXPECT_FALSE((*pane)->externalConflict());
    EXPECT_EQ((*pane)->title(), "second");
}

TEST_F(EditorViewModelSavingTest, EditReportedWhileTheNextNoteIsReadIsStored)
{
    const Note first = makeNote("first", "");
    const Note second = makeNote("second", "untouched");
    auto pane = paneShowing(first);
    type(*pane, "typed before switching");
    await((*pane)->saveNow());

    // Hold the storage thread so the pane is still reading the second note when the page
    // reports a last edit of the first.
    QSemaphore gate;
    // Queues a task that blocks the storage thread on the semaphore, so the read of the second
    // note waits behind it.
    StorageExecutor::attempt([&gate] { gate.acquire(); });
    const QFuture<void> switching = (*pane)->load(second.id);
    // Gives the load time to start and stall on the held thread.
    QTest::qWait(100);
    type(*pane, "typed while switching");
    gate.release();
    await(switching);
    flushAll();

    // The edit reported mid-switch went to the note it was typed in, not to the one opened.
    EXPECT_EQ(stored(first.id).plainText, "typed while switching");
    EXPECT_EQ((*pane)->title(), "second");
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
    // The next note's saves do not inherit the first note's update time.
    type(*pane, "second edited");
    // A save without conflict shows the base time was taken from the second note.
    await((*pane)->saveNow());
    EXPECT_EQ(stored(second.id).plainText, "second edited");
    EXPECT_FALSE((*pane)->externalConflict());
}

TEST_F(EditorViewModelSavingTest, TwoPanesOnOneNoteRaiseTheConflictAndLoseNoEdit)
{
    const Note note = makeNote("공유", "start");
    auto left = makePane();
    auto right = makePane();
    await((*left)->load(note.id));
    await((*right)->load(note.id));

    // Both panes opened the same update time; the left save moves the stored time on, so the right
    // save, still carrying the old one, is refused.
    type(*left, "left wins");
    await((*left)->saveNow());
    type(*right, "right typed too");
    await((*right)->saveNow());

    EXPECT_FALSE((*left)->externalConflict());
    EXPECT_TRUE((*right)->externalConflict());
    EXPECT_TRUE((*right)->hasUnsavedChanges());
    // The refused text stays in the pane rather than being dropped.
    EXPECT_EQ((*right)->note()->plainText, "right typed too");
    EXPECT_EQ(stored(note.id).plainText, "left wins");

    // Still refused on the next try: the right pane only knows the old update time.
    type(*right, "right typed more");
    // The right pane's base time has not moved, so every further save is refused too.
    await((*right)->saveNow());
    EXPECT_TRUE((*right)->externalConflict());
    EXPECT_EQ(stored(note.id).plainText, "left wins");

    // Reloading keeps the refused text as a revision, then shows the stored note.
    await((*right)->reloadFromStore());
    // Reloading clears the conflict, keeps the refused text as a revision and shows the stored
    // note.
    EXPECT_FALSE((*right)->externalConflict());
    EXPECT_FALSE((*right)->hasUnsavedChanges());
    EXPECT_EQ((*right)->lastPlainText(), "left wins");
    const QList<NoteRevision> kept = revisions.revisions(note.id);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.first().reason, NoteRevisionReason::beforeConflictResolution);
    EXPECT_EQ(kept.first().plainText, "right typed more");
}

TEST_F(EditorViewModelSavingTest, RefusedEditsAreKeptWhenAnotherNoteIsOpened)
{
    const Note note = makeNote("t", "start");
    const Note other = makeNote("other", "");
    auto pane = paneShowing(note);
    // Writes the note behind the pane's back, giving it a newer update time so the pane's next
    // save is refused.
    notes.save(NoteUseCase::updatedNote(stored(note.id), "t", QByteArray("{}"), "elsewhere"));
    type(*pane, "mine");
    await((*pane)->saveNow());
    ASSERT_TRUE((*pane)->externalConflict());

    // Switching away from a refused note keeps its unsaved text as a conflict revision.
    await((*pane)->load(other.id));
    EXPECT_EQ((*pane)->title(), "other");
    EXPECT_EQ(reasons(note.id), QList({NoteRevisionReason::beforeConflictResolution}));
    EXPECT_EQ(revisions.revisions(note.id).first().plainText, "mine");
}

TEST_F(EditorViewModelSavingTest, PaneReleasedWithinThePauseStillStoresItsEdits)
{
    const Note note = makeNote("t", "");
    auto pane = paneShowing(note);
    type(*pane, "typed, then the window closed");
    // The pane goes before its pause ends; the flush must still find and store its edit.
    pane.reset();

    flushAll();
    EXPECT_EQ(stored(note.id).plainText, "typed, then the window closed");
}

TEST_F(EditorViewModelSavingTest, FailedFetchKeepsTheOpenNoteRegisteredForFlushing)
{
    const Note note = makeNote("open", "");
    const Note other = makeNote("other", "");
    auto pane = paneShowing(note);

    // With the table renamed the read of the other note fails; it is renamed back so the later
    // flush can write.
    db->execute("ALTER TABLE note RENAME TO note_away;");
    await((*pane)->load(other.id));
    db->execute("ALTER TABLE note_away RENAME TO note;");

    EXPECT_TRUE((*pane)->errorMessage());
    // The failed load leaves the open note shown and still registered for flushing.
    EXPECT_EQ((*pane)->title(), "open");
    EXPECT_TRUE(SaveCoordinator::shared().isRegistered((*pane)->paneInstanceID()));
    type(*pane, "still mine");
    flushAll();
    EXPECT_EQ(stored(note.id).plainText, "still mine");
}

TEST_F(EditorViewModelSavingTest, FailedSaveShowsTheErrorAndKeepsTheEdits)
{
    const Note note = makeNote("t", "");
    auto pane = paneShowing(note);
    // The trigger aborts every update on the note table with a "disk full" message.
    db->execute("CREATE TRIGGER refuse BEFORE UPDATE ON note BEGIN SELECT RAISE(ABORT, 'disk "
                "full'); END;");
    type(*pane, "unsaved");
    await((*pane)->saveNow());

    ASSERT_TRUE((*pane)->errorMessage());
    EXPECT_TRUE((*pane)->errorMessage()->contains("disk full"));
    // The failed save keeps the edit pending and ends the saving state.
    EXPECT_TRUE((*pane)->hasUnsavedChanges());
    EXPECT_FALSE((*pane)->isSaving());

    db->execute("DROP TRIGGER refuse;");
    await((*pane)->saveNow());
    EXPECT_EQ(stored(note.id).plainText, "unsaved");
}

TEST_F(EditorViewModelSavingTest, OpeningAnotherNoteAfterAFailedSaveKeepsTheEdits)
{
    const Note first = makeNote("first", "");
    const Note second = makeNote("second", "");
    auto pane = paneShowing(first);
    db->execute("CREATE TRIGGER refuse BEFORE UPDATE ON note BEGIN SELECT RAISE(ABORT, 'disk "
                "full'); END;");
    type(*pane, "unsaved");
    // The first note cannot be stored, so the switch is refused and the pane stays on it.
    await((*pane)->load(second.id));

    ASSERT_TRUE((*pane)->note());
    EXPECT_EQ((*pane)->note()->id, first.id);
    EXPECT_TRUE((*pane)->hasUnsavedChanges());
    ASSERT_TRUE((*pane)->errorMessage());

    db->execute("DROP TRIGGER refuse;");
    // Once writes work again, the same switch first stores the kept edit.
    await((*pane)->load(second.id));
    EXPECT_EQ(stored(first.id).plainText, "unsaved");
    EXPECT_EQ((*pane)->note()->id, second.id);
}

TEST_F(EditorViewModelSavingTest, UnreadableBodyIsKeptAsARevisionBeforeTheFirstEditReplacesIt)
{
    Note note = makeNote("t", "line one\nline two");
    // A body that does not parse; the pane falls back to the plain text.
    note.documentJSON = "{not a document";
    notes.save(note);
    auto pane = paneShowing(note);

    EXPECT_EQ(pane->page->loads.last(), EditorDocument::fromPlainText("line one\nline two"));
    advanceClock(pastThePause);
    // Opening must not overwrite the unreadable body with the fallback.
    EXPECT_EQ(stored(note.id).documentJSON, "{not a document") << "opening wrote the fallback";

    type(*pane, "line one\nline two!");
    await((*pane)->saveNow());
    type(*pane, "line one\nline two!!");
    await((*pane)->saveNow());
    const QList<NoteRevision> kept = revisions.revisions(note.id);
    // Two saves yet one revision: the unreadable body is kept once, before the first edit replaces
    // it.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().reason, NoteRevisionReason::beforeLargeChange);
    EXPECT_EQ(kept.first().documentJSON, "{not a document");
    EXPECT_EQ(stored(note.id).plainText, "line one\nline two!!");
}

TEST_F(EditorViewModelSavingTest, DiagramNotesKeepTheirDrawing)
{
    // A diagram note keeps its SVG in the document JSON with empty plain text.
    Note diagram = notes.createDiagramNote(std::nullopt);
    diagram = NoteUseCase::updatedNote(diagram, "그림", QByteArray("<svg/>"), QString());
    notes.save(diagram);
    auto pane = paneShowing(diagram);
    EXPECT_EQ((*pane)->svgText(), "<svg/>");
    EXPECT_FALSE((*pane)->currentDocument());

    // The empty page beside the drawing reports a document: that must not become the body.
    type(*pane, "");
    // The empty page's report is ignored for a diagram, so nothing is staged.
    EXPECT_FALSE((*pane)->hasUnsavedChanges());

    (*pane)->updateSVGText("<svg><rect/></svg>");
    await((*pane)->saveNow());
    const Note saved = stored(diagram.id);
    // The new drawing is stored as the body; plain text and hash stay those of the empty string.
    EXPECT_EQ(saved.documentJSON, "<svg><rect/></svg>");
    EXPECT_EQ(saved.plainText, "");
    EXPECT_EQ(saved.contentHash, NoteUseCase::contentHash(""));
}

TEST_F(EditorViewModelSavingTest, DiagramWithInvalidUtf8OpensEmptyAndIsKeptBeforeItIsReplaced)
{
    Note diagram = notes.createDiagramNote(std::nullopt);
    // A drawing the pane cannot read as text; it opens with empty SVG text.
    diagram = NoteUseCase::updatedNote(diagram, "t", QByteArray("<svg>\xff\xfe</svg>"), QString());
    notes.save(diagram);
    auto pane = paneShowing(diagram);
    EXPECT_EQ((*pane)->svgText(), "");

    (*pane)->setTitle("renamed");
    (*pane)->commitTitle();
    // A title-only save still keeps the original drawing bytes as a revision first.
    await((*pane)->saveNow());
    const QList<NoteRevision> kept = revisions.revisions(diagram.id);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().documentJSON, QByteArray("<svg>\xff\xfe</svg>"));
}

TEST_F(EditorViewModelSavingTest, OpeningNothingOrAMissingNoteEmptiesThePane)
{
    const Note note = makeNote("t", "text");
    // No target at all, and a fresh id that no note has.
    for (const std::optional<QUuid> &target :
         {std::optional<QUuid>(), std::optional(QUuid::createUuid())}) {
        auto pane = paneShowing(note);
        await((*pane)->load(target));
        EXPECT_FALSE((*pane)->note());
        EXPECT_EQ((*pane)->title(), "");
        EXPECT_FALSE((*pane)->currentDocument());
        EXPECT_EQ((*pane)->svgText(), "");
        // The page is given an empty document.
        EXPECT_EQ(pane->page->loads.last(), EditorDocument::fromPlainText(""));
        // Unregistered, so a flush has nothing of this pane to store.
        EXPECT_FALSE(SaveCoordinator::shared().isRegistered((*pane)->paneInstanceID()));
    }
}

TEST_F(EditorViewModelSavingTest,
       PeriodicRevisionComesWithTheFirstSaveAtLeast300SecondsAfterOpening)
{
    const Note note = makeNote("t", "");
    auto pane = paneShowing(note);

    type(*pane, "one");
    await((*pane)->saveNow());
    // A save right after opening makes no periodic revision.
    EXPECT_TRUE(reasons(note.id).isEmpty());

    // Exactly 300 s after opening, the next save brings a periodic revision holding the saved
    // text.
    advanceClock(300);
    type(*pane, "two");
    await((*pane)->saveNow());
    settle();
    EXPECT_EQ(reasons(note.id), QList({NoteRevisionReason::periodicEdit}));
    EXPECT_EQ(revisions.revisions(note.id).first().plainText, "two");

    // 299 s after that revision is short of 300, so no second one is made.
    advanceClock(299);
    type(*pane, "three");
    await((*pane)->saveNow());
    settle();
    EXPECT_EQ(reasons(note.id).size(), 1);
}

TEST_F(EditorViewModelSavingTest, FailedPeriodicRevisionIsTakenByTheNextWrittenSave)
{
    const Note note = makeNote("t", "");
    auto pane = paneShowing(note);
    // The trigger refuses only revision inserts; the note itself still saves.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON note_revision BEGIN SELECT "
                "RAISE(ABORT, 'disk full'); END;");
    advanceClock(300);
    type(*pane, "one");
    await((*pane)->saveNow());
    settle();
    // The note is stored, the failed revision is reported, and none was kept.
    EXPECT_EQ(stored(note.id).plainText, "one");
    EXPECT_TRUE((*pane)->errorMessage());
    EXPECT_TRUE(reasons(note.id).isEmpty());

    db->execute("DROP TRIGGER refuse;");
    // With no further wait, the next save takes the revision that failed.
    type(*pane, "two");
    await((*pane)->saveNow());
    settle();
    EXPECT_EQ(reasons(note.id), QList({NoteRevisionReason::periodicEdit}));
    EXPECT_EQ(revisions.revisions(note.id).first().plainText, "two");
}

} // namespace
} // namespace mossleaf
