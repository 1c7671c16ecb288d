/*
 * Tests the texts PaneStatusText builds for the pane's status bar: selection or note counts, caret
 * position, code block label, save state and zoom.
 */
#include "Features/Editor/Pane/PaneStatusText.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(PaneStatusTextTest, CountsTheSelectionOrTheWholeNote)
{
    struct Case
    {
        bool empty;
        QString selectedText;
        QString expected;
    };
    // A selection is counted only when it is not empty and has text. The second case counts 6
    // characters: 한, 글, two spaces, the skin-toned emoji and the accented e, so each grapheme
    // counts once. It counts 3 words. An empty flag wins over stale selected text, and then the
    // whole-note counts of 40 and 7 are shown.
    const Case cases[] = {
        {false, "hello world!", "선택 영역 12자 · 2단어"},
        {false, u"한글 👍🏽 e\u0301"_qs, "선택 영역 6자 · 3단어"},
        {false, "", "40자 · 7단어"},
        {true, "stale", "40자 · 7단어"},
    };
    for (const Case &c : cases) {
        EditorSelectionState selection;
        selection.empty = c.empty;
        selection.selectedText = c.selectedText;
        EXPECT_EQ(PaneStatusText::selectionStats(selection, 40, 7), c.expected);
    }
}

TEST(PaneStatusTextTest, ShowsCaretCodeBlockSaveStateAndZoom)
{
    EditorSelectionState selection;
    EXPECT_EQ(PaneStatusText::caretPosition(selection), "줄 1, 열 1");
    EXPECT_EQ(PaneStatusText::codeBlock(selection), std::nullopt);
    selection.line = 12345;
    selection.column = 7;
    selection.codeBlockLanguage = QString();
    EXPECT_EQ(PaneStatusText::caretPosition(selection), "줄 12345, 열 7");
    EXPECT_EQ(PaneStatusText::codeBlock(selection), "코드 블록 · ");
    selection.codeBlockLanguage = "swift";
    EXPECT_EQ(PaneStatusText::codeBlock(selection), "코드 블록 · swift");

    // Saving in progress is reported even when there are also unsaved changes.
    EXPECT_EQ(PaneStatusText::saveState(true, true), "저장 중…");
    EXPECT_EQ(PaneStatusText::saveState(false, true), "저장되지 않은 변경 사항");
    EXPECT_EQ(PaneStatusText::saveState(false, false), "저장됨");
    EXPECT_EQ(PaneStatusText::zoom(100), "100%");
}

} // namespace
} // namespace mossleaf
