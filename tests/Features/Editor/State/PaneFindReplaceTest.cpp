/*
 * Checks the pane's find, replace and go-to-line part against a recording editor whose shared call
 * lists let a test inspect each request and answer it through its completion.
 */
#include "Features/Editor/State/PaneFindReplace.h"
#include "QtPrinters.h"
#include "RecordingRichEditor.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class PaneFindReplaceTest : public testing::Test
{
protected:
    // Shared with the recording editor, so the test sees every call it records.
    std::shared_ptr<RecordingRichEditor::Calls> calls =
        std::make_shared<RecordingRichEditor::Calls>();
    RecordingRichEditor page{calls};
    PaneFindReplace part{page};
};

TEST_F(PaneFindReplaceTest, ResetClosesEverythingButKeepsTheSearchSettings)
{
    part.toggleReplace();
    part.setFindQuery("cat");
    part.setFindCaseSensitive(true);
    part.findNext();
    // Answering the search with no match leaves the no-match state, which reset keeps.
    calls->searches.first().completion(false);
    part.toggleGoToLine();
    part.setGoToLineInput("12");

    part.reset();
    EXPECT_FALSE(part.isShowingFind());
    EXPECT_FALSE(part.isShowingReplace());
    EXPECT_EQ(part.findQuery(), "");
    EXPECT_FALSE(part.isShowingGoToLine());
    EXPECT_EQ(part.goToLineInput(), "");
    EXPECT_TRUE(part.findHasNoMatch());
    EXPECT_TRUE(part.findCaseSensitive());
}

TEST_F(PaneFindReplaceTest, ReplaceAllCountsInTheGivenTextAndReportsThePagesCount)
{
    part.setFindQuery("aa");
    part.setReplaceText("b");
    // "xyz" holds no "aa", so no request reaches the page and the status says nothing matched.
    part.replaceAll("xyz");
    EXPECT_EQ(part.findStatusMessage(), "일치하는 항목이 없습니다.");
    EXPECT_TRUE(calls->allReplacements.isEmpty());

    part.replaceAll("aaaa");
    ASSERT_EQ(calls->allReplacements.size(), 1);
    // The status shows the count the page answers, 2 here.
    calls->allReplacements.first().completion(2);
    EXPECT_EQ(part.findStatusMessage(), "2건 바꿨습니다.");
}

TEST_F(PaneFindReplaceTest, GoToLineSendsOnlyAWholeNumberFromOne)
{
    // Spaces and a tab around the number are trimmed, but zero, negatives, text, empty input and a
    // trailing newline are refused.
    const struct
    {
        const char *input;
        std::optional<qint64> line;
    } cases[] = {{" 12\t", 12},         {"0", std::nullopt}, {"-3", std::nullopt},
                 {"abc", std::nullopt}, {"", std::nullopt},  {"7\n", std::nullopt}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.input);
        calls->commands.clear();
        part.setShowingGoToLine(true);
        part.setGoToLineInput(entry.input);
        part.goToLine();
        if (entry.line) {
            ASSERT_EQ(calls->commands.size(), 1);
            EXPECT_EQ(calls->commands.first().args->value("line").toLongLong(), *entry.line);
            EXPECT_FALSE(part.isShowingGoToLine());
        } else {
            EXPECT_TRUE(calls->commands.isEmpty());
            // Refused input keeps the box open with the text as typed.
            EXPECT_TRUE(part.isShowingGoToLine());
            EXPECT_EQ(part.goToLineInput(), entry.input);
        }
    }
}

} // namespace
} // namespace mossleaf
