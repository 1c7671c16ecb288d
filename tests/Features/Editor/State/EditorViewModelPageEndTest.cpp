/*
 * Tests what the pane does when its page process ends. It must reload the page, keep the staged
 * edit, and write nothing for a clean note. The fixture's endPage mimics the end as a recording
 * page reports it. The derived fixture kills a real Qt WebEngine render process with SIGKILL and
 * reads the shown document back through JavaScript.
 */
#include "Features/Editor/WebView/RichEditorController.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"
#include "RealPagePane.h"

#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <csignal>

namespace mossleaf {
namespace {

// The message shown when the page ends; the tests expect the pane to surface it as its error.
const QString pageEndedMessage = QStringLiteral("편집기 페이지가 예기치 않게 종료되었습니다.");

// The page's process ending, as the recording page and the real one report it.
class EditorViewModelPageEndTest : public PaneTest
{
protected:
    static void endPage(Pane &pane)
    {
        // The end of the page is reported first, and the error message follows it.
        pane->editorBridgeDidEndPage(nullptr);
        pane->editorBridgeDidReportError(nullptr, pageEndedMessage);
    }
};

TEST_F(EditorViewModelPageEndTest, ReloadedPageShowsTheStagedEditWithZoomModeAndScheme)
{
    const Note note = makeNote("노트", "처음");
    auto pane = paneShowing(note);
    (*pane)->zoomIn();
    (*pane)->setDisplayMode(PaneDisplayMode::preview);
    (*pane)->applyColorScheme(true);
    type(*pane, "처음 그리고 더");

    endPage(*pane);
    // The pane stops counting the page as ready and asks for one reload.
    EXPECT_FALSE((*pane)->isEditorReady());
    EXPECT_EQ(pane->page->reloads, 1);
    const qsizetype loads = pane->page->loads.size();
    (*pane)->editorBridgeDidBecomeReady(nullptr);
    ASSERT_EQ(pane->page->loads.size(), loads + 1);
    EXPECT_EQ(pane->page->loads.last(), EditorDocument::fromPlainText("처음 그리고 더"));
    // One zoomIn from the default gives 1.1.
    EXPECT_EQ(pane->page->zooms.last(), 1.1);
    // Preview mode makes the page read-only.
    EXPECT_EQ(pane->page->editable.last(), false);
    // The dark scheme is sent once when set and once more after the reload.
    EXPECT_EQ(pane->page->themes, QList<bool>({true, true}));
    EXPECT_TRUE((*pane)->hasUnsavedChanges());

    // The staged edit is still saved later by the timed save.
    advanceClock(1);
    EXPECT_EQ(stored(note.id).plainText, "처음 그리고 더");
}

TEST_F(EditorViewModelPageEndTest, NoteOpenedWhileThePageIsGoneShowsOnceReadyAndNothingIsWritten)
{
    const Note first = makeNote("첫", "첫 본문");
    const Note second = makeNote("둘", "둘 본문");
    auto pane = paneShowing(first);
    endPage(*pane);
    const qsizetype loads = pane->page->loads.size();
    await((*pane)->load(second.id));
    // While the page is gone, the newly opened note is held back and not sent.
    EXPECT_EQ(pane->page->loads.size(), loads) << "a page that is gone takes no document";

    (*pane)->editorBridgeDidBecomeReady(nullptr);
    ASSERT_EQ(pane->page->loads.size(), loads + 1);
    EXPECT_EQ(pane->page->loads.last(), EditorDocument::fromPlainText("둘 본문"));
    advanceClock(5);
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
    // Neither note is written and no revision is made, because the reload shows the stored text
    // unchanged.
    EXPECT_EQ(stored(first.id).updatedAt, first.updatedAt);
    EXPECT_EQ(stored(second.id).updatedAt, second.updatedAt);
    EXPECT_TRUE(revisions.revisions(first.id).isEmpty());
}

TEST_F(EditorViewModelPageEndTest, PageEndingBeforeReadyWaitsForTheAlertToClose)
{
    auto pane = paneShowing(makeNote("노트", "본문"));
    endPage(*pane);
    // Only the first end triggers a reload; further ends before the page is ready leave the count
    // at 1.
    EXPECT_EQ(pane->page->reloads, 1);
    endPage(*pane);
    endPage(*pane);
    EXPECT_EQ(pane->page->reloads, 1) << "reloaded in a loop";
    EXPECT_EQ((*pane)->errorMessage(), pageEndedMessage);

    (*pane)->setErrorMessage(std::nullopt);
    // Closing the alert triggers the held-back reload once; a second close does nothing more.
    EXPECT_EQ(pane->page->reloads, 2);
    (*pane)->setErrorMessage(std::nullopt);
    EXPECT_EQ(pane->page->reloads, 2);

    // Once the page was ready again, the next end reloads at once.
    (*pane)->editorBridgeDidBecomeReady(nullptr);
    endPage(*pane);
    EXPECT_EQ(pane->page->reloads, 3);
}

// The real page in Qt WebEngine, its render process killed.
class EditorViewModelRealPageEndTest : public EditorViewModelPageEndTest
{
protected:
    static QWebEnginePage &pageOf(EditorViewModel &pane)
    {
        // The cast throws std::bad_cast if the pane's editor is not a RichEditorController.
        return *dynamic_cast<RichEditorController &>(pane.richEditor()).page();
    }

    static void killPage(EditorViewModel &pane)
    {
        // A pid of zero or less means no render process is running to kill.
        const qint64 pid = pageOf(pane).renderProcessPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
        // Waits up to ten seconds for the pane to notice the page ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.isEditorReady(); }, 10000));
    }

    // The document the page shows, read from the page itself.
    static std::optional<EditorDocument> shownDocument(EditorViewModel &pane)
    {
        std::optional<QString> json;
        // runJavaScript answers asynchronously. The script wraps the editor's content in the same
        // top-level shape that EditorDocument decodes.
        pageOf(pane).runJavaScript(
            QStringLiteral("JSON.stringify({schemaVersion: 1, type: 'doc', content: "
                           "document.querySelector('.ProseMirror').editor.state.doc.toJSON()"
                           ".content || []})"),
            [&](const QVariant &result) { json = result.toString(); });
        // Returns nothing if the page does not answer within ten seconds.
        if (!QTest::qWaitFor([&] { return json.has_value(); }, 10000))
            return std::nullopt;
        return EditorDocument::decode(json->toUtf8());
    }
};

TEST_F(EditorViewModelRealPageEndTest, KilledPageComesBackWithTheStagedEdit)
{
    const Note note = makeNote("페이지", "첫 문단");
    auto pane = makeRealPagePane(*this);
    await(pane->load(note.id));
    // The edit is made through the page itself, so the pane only learns of it when the page posts
    // the change.
    pane->applyCommand("insertTextAtEnd", QVariantMap{{"text", " 추가"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->hasUnsavedChanges(); }, 10000));
    // The document the pane staged before the kill, compared later with what the reloaded page
    // shows.
    const EditorDocument staged = *pane->lastDocument();

    killPage(*pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isEditorReady(); }, 30000))
        << "the page was not loaded again";
    EXPECT_EQ(pane->errorMessage(), pageEndedMessage);
    EXPECT_EQ(shownDocument(*pane), staged);
    // After the reload, the staged edit is written and the pane becomes clean.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->hasUnsavedChanges(); }, 10000));
    EXPECT_EQ(stored(note.id).plainText, staged.plainText());
}

TEST_F(EditorViewModelRealPageEndTest, CleanNoteKilledAndReloadedIsNotWritten)
{
    const Note note = makeNote("페이지", "첫 문단\n둘째 문단");
    auto pane = makeRealPagePane(*this);
    await(pane->load(note.id));

    killPage(*pane);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isEditorReady(); }, 30000));
    EXPECT_EQ(shownDocument(*pane), EditorDocument::fromPlainText("첫 문단\n둘째 문단"));
    // Real time passes here so that any save the reload set off would have run before the stored
    // time is checked.
    QTest::qWait(1500);
    settle();
    EXPECT_FALSE(pane->hasUnsavedChanges());
    EXPECT_EQ(stored(note.id).updatedAt, note.updatedAt);
}

} // namespace
} // namespace mossleaf
