/*
 * Checks the pane's status bar, go-to-line sheet and conflict banner against a pane model showing
 * a note. Each widget is built over pane->model. The test then drives the pane by typing,
 * selection callbacks, saves or input to the widget. It compares the widget texts with the pane
 * state and with the recording page's command log.
 */
#include "Features/Editor/Pane/Views/ConflictBanner.h"
#include "Features/Editor/Pane/Views/GoToLineSheet.h"
#include "Features/Editor/Pane/Views/PaneStatusBar.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"
#include "WaitFor.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace mossleaf {
namespace {

class PaneBarsTest : public PaneTest
{
};

TEST_F(PaneBarsTest, StatusBarShowsSaveStateCaretAndCounts)
{
    // The CRLF break sets the line-ending label. The count of 23 is 11 + 11 letters plus one for
    // the break, so the CR LF pair counts as one character.
    const Note note = makeNote("상태", "hello world\r\nsecond line");
    auto pane = paneShowing(note);
    PaneStatusBar bar(*pane->model);
    EXPECT_TRUE(bar.spinner()->isHidden());
    EXPECT_EQ(bar.saveText()->text(), "저장됨");
    EXPECT_TRUE(bar.codeBlock()->isHidden());
    EXPECT_EQ(bar.caret()->text(), "줄 1, 열 1");
    EXPECT_EQ(bar.counts()->text(), "23자 · 4단어");
    EXPECT_EQ(bar.lineEnding()->text(), "CRLF");
    EXPECT_EQ(bar.encoding()->text(), "UTF-8");

    // After typing, the text has 5 characters (two syllables, a space, two syllables) and 2 words,
    // and has no CRLF, so the label reads LF.
    type(*pane, "한글 단어");
    EXPECT_EQ(bar.saveText()->text(), "저장되지 않은 변경 사항");
    EXPECT_EQ(bar.counts()->text(), "5자 · 2단어");
    EXPECT_EQ(bar.lineEnding()->text(), "LF");

    EditorSelectionState selection;
    selection.empty = false;
    selection.selectedText = "한글";
    selection.line = 3;
    selection.column = 14;
    // With a selection, counts switch to the selection form and the caret takes the reported line
    // and column. The code block label is shown with nothing after its separator.
    selection.codeBlockLanguage = QString();
    (*pane)->editorBridgeDidChangeSelection(nullptr, selection);
    EXPECT_EQ(bar.counts()->text(), "선택 영역 2자 · 1단어");
    EXPECT_EQ(bar.caret()->text(), "줄 3, 열 14");
    EXPECT_FALSE(bar.codeBlock()->isHidden());
    EXPECT_EQ(bar.codeBlock()->text(), "코드 블록 · ");

    // saveNow returns a future. Before it finishes, the spinner and the saving text show; after
    // the await, the saved text returns.
    const QFuture<void> save = (*pane)->saveNow();
    EXPECT_FALSE(bar.spinner()->isHidden());
    EXPECT_EQ(bar.saveText()->text(), "저장 중…");
    await(save);
    EXPECT_EQ(bar.saveText()->text(), "저장됨");
}

TEST_F(PaneBarsTest, GoToLineSheetEnablesMoveForWholeNumbersOnly)
{
    const Note note = makeNote("줄", "a\nb");
    auto pane = paneShowing(note);
    QWidget window;
    (*pane)->toggleGoToLine();
    GoToLineSheet sheet(*pane->model, &window);
    sheet.open();

    struct Case
    {
        QString input;
        bool enabled;
        bool moves;
    };
    // Non-numbers, decimals, empty input and a value beyond the 64-bit range disable Go. 0 and -4
    // enable it, yet Return sends no command and leaves the sheet open. " 12 " with spaces is
    // accepted and moves.
    const Case cases[] = {
        {"12a", false, false}, {"1.5", false, false}, {"", false, false},
        {"0", true, false},    {"-4", true, false},   {"99999999999999999999", false, false},
        {" 12 ", true, true},
    };
    for (const Case &c : cases) {
        // Clears the field before each case, so inputs do not run together.
        sheet.lineField()->selectAll();
        QTest::keyClick(sheet.lineField(), Qt::Key_Backspace);
        QTest::keyClicks(sheet.lineField(), c.input);
        EXPECT_EQ((*pane)->goToLineInput(), c.input);
        EXPECT_EQ(sheet.goButton()->isEnabled(), c.enabled) << c.input.toStdString();
        // A move is detected by the page's command log growing during Return.
        const qsizetype before = pane->page->commands.size();
        QTest::keyClick(sheet.lineField(), Qt::Key_Return);
        EXPECT_EQ(pane->page->commands.size() > before, c.moves) << c.input.toStdString();
        EXPECT_EQ((*pane)->isShowingGoToLine(), !c.moves) << c.input.toStdString();
    }
    // The last command comes from the " 12 " case. Moving also empties the input and hides the
    // sheet.
    EXPECT_EQ(pane->page->commands.last().name, "goToLine");
    EXPECT_EQ(pane->page->commands.last().args->value("line").toLongLong(), 12);
    EXPECT_TRUE((*pane)->goToLineInput().isEmpty());
    EXPECT_FALSE(sheet.isVisible());

    (*pane)->toggleGoToLine();
    // Reopening shows an empty field, and cancel closes the sheet without moving.
    sheet.open();
    EXPECT_TRUE(sheet.lineField()->text().isEmpty());
    sheet.cancelButton()->click();
    EXPECT_FALSE((*pane)->isShowingGoToLine());
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(PaneBarsTest, ReloadOnTheConflictBannerKeepsTheRefusedEdits)
{
    // Two panes share the note. The left one saves first, so the right one's later save finds an
    // external conflict.
    const Note note = makeNote("공유", "start");
    auto left = paneShowing(note);
    auto right = paneShowing(note);
    type(*left, "left wins");
    await((*left)->saveNow());
    type(*right, "right typed too");
    await((*right)->saveNow());
    ASSERT_TRUE((*right)->externalConflict());

    ConflictBanner banner(*right->model);
    EXPECT_EQ(banner.reloadButton()->text(), "새로고침");
    banner.reloadButton()->click();
    // Reload resolves the conflict asynchronously. waitFor polls until it clears, and settle lets
    // the remaining work finish.
    ASSERT_TRUE(waitFor([&] { return !(*right)->externalConflict(); }));
    settle();
    EXPECT_EQ((*right)->lastPlainText(), "left wins");
    // The refused text from the right pane is kept as the first listed revision, marked
    // beforeConflictResolution.
    const QList<NoteRevision> kept = revisions.revisions(note.id);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept.first().reason, NoteRevisionReason::beforeConflictResolution);
    EXPECT_EQ(kept.first().plainText, "right typed too");
}

} // namespace
} // namespace mossleaf
