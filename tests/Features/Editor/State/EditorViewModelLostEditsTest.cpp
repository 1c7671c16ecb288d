/*
 * Tests that typed text ends up in the note it was typed into. The cases cover note switches,
 * restores, notes deleted elsewhere, quit flushes and closing panes. Most panes here sit on a
 * recording page set to answer and post the way the real page does. typeDuring makes the page hold
 * one more unposted edit just after it answers. notesTitled finds notes recreated under a known
 * title. SaveCoordinator's flushAll gathers every pane's pending edits and returns a FlushReport
 * listing those it could not store.
 */
#include "Features/Editor/State/SaveCoordinator.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

using Answers = RecordingRichEditor::Answers;

// The ways typed text used to be lost or written into the wrong note, over a page that answers
// and posts the way the real one does.
class EditorViewModelLostEditsTest : public PaneTest
{
protected:
    // Builds a pane on the note and sets how its page answers requests for the current document.
    // Answers::never makes the page hang.
    std::unique_ptr<Pane> pageLikePane(const Note &note, Answers answers = Answers::likeThePage)
    {
        auto pane = paneShowing(note);
        pane->page->answers = answers;
        return pane;
    }

    // Runs the step while the user types into the page behind the pane's back: right after the
    // page handed over its last change, before the step shows another document.
    void typeDuring(Pane &pane, const QString &text, const std::function<QFuture<void>()> &step)
    {
        // The hook runs after each answer, so the step sees a page that already holds newer text.
        // The step must ask the page again or the key is lost.
        pane.page->afterAnswer = [calls = pane.page.get(), text] { calls->unreportedText = text; };
        await(step());
        settle();
        // The pane took the unposted text only if it cleared unreportedText by asking for it.
        EXPECT_FALSE(pane.page->unreportedText) << "the page never posted the key";
    }

    // Scans every note, so a test can find a note that was recreated under a new id.
    QList<Note> notesTitled(const QString &title)
    {
        QList<Note> found;
        for (const Note &note : notes.notes(NoteListFilter::all()))
            if (note.title == title)
                found.append(note);
        return found;
    }
};

// A keystroke right behind a switch belongs to the note it was typed in.
TEST_F(EditorViewModelLostEditsTest, KeyTypedWhileTheNextDocumentLoadsStaysInItsNote)
{
    const Note next = makeNote("다음", "다음 본문");
    Note diagram = notes.createDiagramNote(std::nullopt);
    diagram = NoteUseCase::updatedNote(diagram, "그림", QByteArray("<svg/>"), QString());
    notes.save(diagram);
    struct Case
    {
        const char *label;
        // An empty target makes the load show no note at all.
        std::optional<QUuid> target;
    };
    for (const Case &step : {Case{"another note", next.id}, Case{"no note", std::nullopt},
                             Case{"a diagram", diagram.id}}) {
        SCOPED_TRACE(step.label);
        // A new note for each case, so the cases do not share stored text.
        const Note note = makeNote("첫", "첫 본문");
        auto pane = pageLikePane(note);
        // The switch first stores this edit, and the key comes while it does.
        type(*pane, "첫 본문 그리고");
        // The load first stores "첫 본문 그리고". The key typed in the meantime must still be taken from
        // the page before the next document is shown.
        typeDuring(*pane, "첫 본문 그리고 키", [&] { return (*pane)->load(step.target); });
        flushAll();

        EXPECT_EQ(stored(note.id).plainText, "첫 본문 그리고 키");
        EXPECT_EQ(stored(next.id).plainText, "다음 본문");
        // The next note must not be written: its stored time is unchanged.
        EXPECT_EQ(stored(next.id).updatedAt, next.updatedAt);
        EXPECT_EQ(stored(diagram.id).documentJSON, "<svg/>");
        EXPECT_FALSE((*pane)->hasUnsavedChanges());
        // The pane ends on the target, or on no note, compared as QUuid() in that case.
        EXPECT_EQ((*pane)->note() ? (*pane)->note()->id : QUuid(), step.target.value_or(QUuid()));
    }
}

TEST_F(EditorViewModelLostEditsTest, KeyTypedDuringARestoreNeitherUndoesItNorIsLost)
{
    const Note note = makeNote("t", "version one");
    auto pane = pageLikePane(note);
    await((*pane)->saveVersion());
    const NoteRevision one = (*pane)->revisions().first();
    type(*pane, "version two");
    await((*pane)->saveNow());

    // The key arrives while the restore runs. It is kept as a revision and is neither written over
    // the restored text nor dropped.
    typeDuring(*pane, "version two and a key", [&] { return (*pane)->restoreRevision(one); });
    advanceClock(1);
    flushAll();

    EXPECT_EQ(stored(note.id).plainText, "version one");
    EXPECT_EQ((*pane)->lastPlainText(), "version one");
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
    const QList<NoteRevision> kept = revisions.revisions(note.id);
    ASSERT_FALSE(kept.isEmpty());
    // The newest revision is the beforeConflictResolution one, holding the text with the key.
    EXPECT_EQ(kept.first().reason, NoteRevisionReason::beforeConflictResolution);
    EXPECT_EQ(kept.first().plainText, "version two and a key");
}

// Whatever the pane is asked next, edits of a note deleted elsewhere become a new note and the
// pane moves on.
TEST_F(EditorViewModelLostEditsTest, EditsOfANoteDeletedElsewhereBecomeANewNote)
{
    const Folder folder = folders.createFolder("보관함", std::nullopt);
    const Note other = makeNote("다른 메모", "");
    struct Case
    {
        const char *label;
        bool folderDeletedToo;
        std::function<QFuture<void>(EditorViewModel &)> next;
    };
    // Each case is a different next request that the pane receives after its note vanished.
    const Case cases[] = {
        {"save", false, [](EditorViewModel &pane) { return pane.saveNow(); }},
        {"open another", false, [&](EditorViewModel &pane) { return pane.load(other.id); }},
        {"open none", true, [](EditorViewModel &pane) { return pane.load(std::nullopt); }},
        {"reload", false, [](EditorViewModel &pane) { return pane.reloadFromStore(); }},
    };
    int round = 0;
    for (const Case &step : cases) {
        SCOPED_TRACE(step.label);
        // A distinct title each round, so notesTitled finds only this round's recreated note.
        const QString title = QStringLiteral("사라진 메모 %1").arg(++round);
        // When the folder is deleted too, a throwaway folder is made for that round only.
        const Folder home =
            step.folderDeletedToo ? folders.createFolder("곧 삭제", std::nullopt) : folder;
        Note gone = makeNote(title, "처음");
        notes.move(gone.id, home.id);
        auto pane = paneShowing(stored(gone.id));
        type(*pane, "지우기 전에 쓴 글");
        notes.deletePermanently(gone.id);
        if (step.folderDeletedToo)
            folders.deleteFolder(home.id);

        await(step.next(*pane->model));
        settle();
        const QList<Note> recreated = notesTitled(title);
        ASSERT_EQ(recreated.size(), 1);
        EXPECT_NE(recreated.first().id, gone.id);
        EXPECT_EQ(recreated.first().plainText, "지우기 전에 쓴 글");
        // The recreated note goes back into the original folder, or into no folder when that
        // folder is gone as well.
        EXPECT_EQ(recreated.first().folderID,
                  step.folderDeletedToo ? std::nullopt : std::optional(folder.id));
        EXPECT_EQ((*pane)->errorMessage(),
                  "메모가 다른 곳에서 삭제되어, 편집한 내용을 새 메모로 저장했습니다.");
        EXPECT_FALSE((*pane)->hasUnsavedChanges());
        // A flush afterwards finds nothing left pending from this pane.
        EXPECT_TRUE(flushAll().allStored());
    }
}

TEST_F(EditorViewModelLostEditsTest, ClosingThePaneOfADeletedNoteKeepsItsEdits)
{
    const Note gone = makeNote("닫힌 창의 메모", "");
    auto pane = paneShowing(gone);
    type(*pane, "닫기 직전");
    notes.deletePermanently(gone.id);
    // Destroying the pane with an unsaved edit on a deleted note must still recreate that note
    // with the edit during the next flush.
    pane.reset();
    EXPECT_TRUE(flushAll().allStored());
    const QList<Note> recreated = notesTitled("닫힌 창의 메모");
    ASSERT_EQ(recreated.size(), 1);
    EXPECT_EQ(recreated.first().plainText, "닫기 직전");
}

// The caller of the quit flush learns which edits could not be stored; edits another pane
// refused are kept as a revision during the flush itself.
TEST_F(EditorViewModelLostEditsTest, QuitFlushReportsWhatItCouldNotStore)
{
    const Note failing = makeNote("실패", "");
    const Note conflicted = makeNote("충돌", "start");
    auto failingPane = paneShowing(failing);
    auto conflictPane = paneShowing(conflicted);
    // Another writer saves the note first, so the conflict pane's base is out of date when it
    // saves.
    notes.save(NoteUseCase::updatedNote(stored(conflicted.id), "충돌", QByteArray("{}"), "other"));
    // The trigger refuses updates only to the note titled "실패", so only one pane's save fails.
    db->execute("CREATE TRIGGER refuse BEFORE UPDATE ON note WHEN OLD.title = '실패' BEGIN "
                "SELECT RAISE(ABORT, 'disk full'); END;");
    type(*failingPane, "cannot be stored");
    type(*conflictPane, "mine");

    const FlushReport report = flushAll();
    db->execute("DROP TRIGGER refuse;");
    ASSERT_EQ(report.unstored.size(), 1);
    EXPECT_FALSE(report.allStored());
    EXPECT_EQ(report.unstored.first().paneInstanceID, (*failingPane)->paneInstanceID());
    EXPECT_EQ(report.unstored.first().noteID, failing.id);
    EXPECT_TRUE(report.unstored.first().reason.contains("disk full"));
    // The conflicting edit is kept as a revision during the flush and is not reported as unstored.
    EXPECT_EQ(reasons(conflicted.id), QList({NoteRevisionReason::beforeConflictResolution}));
    EXPECT_EQ(revisions.revisions(conflicted.id).first().plainText, "mine");

    // A second flush keeps nothing twice.
    EXPECT_TRUE(flushAll().allStored());
    // The trigger was dropped after the first flush, so the second flush stores the failed text
    // and writes no second revision.
    EXPECT_EQ(stored(failing.id).plainText, "cannot be stored");
    EXPECT_EQ(reasons(conflicted.id).size(), 1);
}

// A page that never answers holds back neither its own pane's edits nor another pane's.
TEST_F(EditorViewModelLostEditsTest, PageThatNeverAnswersDoesNotBlockTheFlush)
{
    const Note hanging = makeNote("hanging", "");
    const Note fine = makeNote("fine", "");
    auto stuck = pageLikePane(hanging, Answers::never);
    auto other = paneShowing(fine);
    type(*stuck, "held by the native side");
    type(*other, "other pane");

    // The flush is given a bound of thirty seconds, which is more than pageAnswerBound, so the
    // page bound ends the wait first.
    const QFuture<FlushReport> report =
        SaveCoordinator::shared().flushAll(std::chrono::seconds(30));
    settle();
    EXPECT_EQ(stored(fine.id).plainText, "other pane");
    // The fine pane is stored already, while the flush still waits on the hanging page.
    EXPECT_FALSE(report.isFinished());
    EXPECT_EQ(stored(hanging.id).plainText, "");

    // pageAnswerBound is in milliseconds; it is converted to the seconds advanceClock takes. Past
    // that bound the pane stores the text it holds.
    advanceClock(EditorViewModel::pageAnswerBound.count() / 1000.0);
    await(report);
    EXPECT_TRUE(report.result().allStored());
    EXPECT_EQ(stored(hanging.id).plainText, "held by the native side");
}

// What a save announces is the note as stored, not the pane's copy from before a trash or move.
TEST_F(EditorViewModelLostEditsTest, SaveAnnouncesTheStoredFlagsAndFolder)
{
    const Folder moved = folders.createFolder("옮긴 곳", std::nullopt);
    const Note note = makeNote("t", "");
    auto pane = paneShowing(note);
    notes.move(note.id, moved.id);
    notes.moveToTrash(note.id);
    type(*pane, "typed after the move");
    await((*pane)->saveNow());

    ASSERT_EQ(pane->updates.size(), 1);
    EXPECT_EQ(pane->updates.first().plainText, "typed after the move");
    EXPECT_EQ(pane->updates.first().folderID, moved.id);
    EXPECT_TRUE(pane->updates.first().isDeleted());
    // The announced note matches the stored note entirely, including the trash flag and the folder
    // it was moved to.
    EXPECT_EQ(pane->updates.first(), stored(note.id));

    await((*pane)->createNote("요약 결과", "AI"));
    const QList<Note> created = notesTitled("요약 결과");
    ASSERT_EQ(created.size(), 1);
    // The new note follows the stored folder, not the pane's copy from before the move.
    EXPECT_EQ(created.first().folderID, moved.id);
}

// Closing a pane asks its page for the edit it had not reported yet, as every flush does.
TEST_F(EditorViewModelLostEditsTest, ClosingAPaneTakesThePagesLastEdit)
{
    const Note note = makeNote("t", "");
    auto pane = pageLikePane(note);
    type(*pane, "reported");
    pane->page->unreportedText = "reported, then the last keys";
    // Keeps the page's call record alive after the model goes, so it can still be checked.
    const std::shared_ptr<RecordingRichEditor::Calls> page = pane->page;
    // Only the model is destroyed; the flush below must still reach its page for the last edit.
    pane->model.reset();

    EXPECT_TRUE(flushAll().allStored());
    settle();
    EXPECT_EQ(stored(note.id).plainText, "reported, then the last keys");
    EXPECT_EQ(page->delegate, nullptr) << "the page went with the closer";
}

TEST_F(EditorViewModelLostEditsTest, ClosingAPaneWhosePageHangsStoresWhatItHeld)
{
    const Note note = makeNote("t", "");
    auto pane = pageLikePane(note, Answers::never);
    type(*pane, "reported before the page hung");
    const QUuid paneID = (*pane)->paneInstanceID();
    // The pane closes while its page never answers.
    pane->model.reset();

    const QFuture<FlushReport> report =
        SaveCoordinator::shared().flushAll(std::chrono::seconds(30));
    settle();
    EXPECT_FALSE(report.isFinished());
    // The closing pane stays registered with the coordinator until the page bound passes.
    EXPECT_TRUE(SaveCoordinator::shared().isRegistered(paneID)) << "the closer waits";
    advanceClock(EditorViewModel::pageAnswerBound.count() / 1000.0);
    await(report);
    EXPECT_TRUE(report.result().allStored());
    EXPECT_EQ(stored(note.id).plainText, "reported before the page hung");
    EXPECT_FALSE(SaveCoordinator::shared().isRegistered(paneID));
}

} // namespace
} // namespace mossleaf
