/*
 * Tests how the editor view model turns user actions into calls on the editor page. PaneTest's
 * pane gives the model a recording page, whose lists hold each command, zoom, search and
 * replacement that the model sends. Searches and replacements carry a completion, which the test
 * calls to play the page's reply. The state of the find bar and of go-to-line lives in the model
 * and is checked before and after those replies.
 */
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class EditorViewModelCommandsTest : public PaneTest
{
protected:
    EditorViewModelCommandsTest() : pane(makePane()) {}

    // Loads a note whose plain text the find bar works on.
    void open(const QString &text) { await((*pane)->load(makeNote("t", text).id)); }

    std::unique_ptr<Pane> pane;
};

TEST_F(EditorViewModelCommandsTest, CommandsReachThePageUnchanged)
{
    (*pane)->applyCommand("toggleBold");
    (*pane)->applyCommand("setHeading", QVariantMap{{"level", 2}});
    (*pane)->scrollToHeading(42);
    ASSERT_EQ(pane->page->commands.size(), 3);
    EXPECT_EQ(pane->page->commands[0].name, "toggleBold");
    // A command without arguments sends no argument map at all, not an empty one.
    EXPECT_FALSE(pane->page->commands[0].args);
    EXPECT_EQ(pane->page->commands[1].args, QVariantMap({{"level", 2}}));
    EXPECT_EQ(pane->page->commands[2].name, "scrollToHeading");
    // scrollToHeading is sent as an ordinary command, with the position under the key pos.
    EXPECT_EQ(pane->page->commands[2].args->value("pos").toLongLong(), 42);
}

TEST_F(EditorViewModelCommandsTest, ZoomStepsAreExactAndBounded)
{
    // Twelve steps go past the upper bound, so zoom stops at 2.0.
    for (int step = 0; step < 12; ++step)
        (*pane)->zoomIn();
    EXPECT_EQ((*pane)->zoomLevel(), 2.0);
    (*pane)->resetZoom();
    EXPECT_EQ((*pane)->zoomLevel(), 1.0);
    // A reset is also sent to the page.
    EXPECT_EQ(pane->page->zooms.last(), 1.0);

    // Out and back lands on 100 %, and the fifth step out is exactly 0.5.
    for (int step = 0; step < 3; ++step)
        (*pane)->zoomOut();
    for (int step = 0; step < 3; ++step)
        (*pane)->zoomIn();
    EXPECT_EQ((*pane)->zoomLevel(), 1.0);
    EXPECT_EQ((*pane)->zoomPercent(), 100);
    for (int step = 0; step < 5; ++step)
        (*pane)->zoomOut();
    EXPECT_EQ((*pane)->zoomLevel(), 0.5);
    (*pane)->zoomOut();
    EXPECT_EQ((*pane)->zoomLevel(), 0.5);
    EXPECT_EQ(pane->page->zooms.last(), 0.5);
}

TEST_F(EditorViewModelCommandsTest, ModeAndThemeReachOnlyAReadyPage)
{
    // Passing false gives a pane whose page has not reported ready, so nothing reaches the page
    // yet.
    auto early = makePane(false);
    (*early)->setDisplayMode(PaneDisplayMode::preview);
    (*early)->applyColorScheme(true);
    EXPECT_EQ((*early)->displayMode(), PaneDisplayMode::preview);
    EXPECT_TRUE(early->page->editable.isEmpty());
    EXPECT_TRUE(early->page->themes.isEmpty());
    (*early)->editorBridgeDidBecomeReady(nullptr);
    // On ready, the stored display mode is sent, with preview as editable false. The colour scheme
    // set earlier is not sent.
    EXPECT_EQ(early->page->editable, QList<bool>({false}));
    EXPECT_TRUE(early->page->themes.isEmpty()) << "the scheme is not remembered";

    (*pane)->setDisplayMode(PaneDisplayMode::preview);
    (*pane)->setDisplayMode(PaneDisplayMode::edit);
    (*pane)->applyColorScheme(true);
    // The first true was sent before these calls; preview and edit follow it.
    EXPECT_EQ(pane->page->editable, QList<bool>({true, false, true}));
    EXPECT_EQ(pane->page->themes, QList<bool>({true}));
}

TEST_F(EditorViewModelCommandsTest, FindBarTogglesClearWhatTheyShould)
{
    (*pane)->toggleReplace();
    EXPECT_TRUE((*pane)->isShowingFind());
    EXPECT_TRUE((*pane)->isShowingReplace());
    (*pane)->setFindQuery("missing");
    (*pane)->findNext();
    // Replying "no match" to the search sets the no-match flag.
    pane->page->searches.last().completion(false);
    EXPECT_TRUE((*pane)->findHasNoMatch());

    (*pane)->toggleFind();
    // Closing the bar clears its query, the replace row and the status message.
    EXPECT_FALSE((*pane)->isShowingFind());
    EXPECT_EQ((*pane)->findQuery(), "");
    EXPECT_FALSE((*pane)->isShowingReplace());
    EXPECT_FALSE((*pane)->findStatusMessage());
    EXPECT_TRUE((*pane)->findHasNoMatch()) << "kept until the next search";
}

TEST_F(EditorViewModelCommandsTest, SearchesUseTheBarOrTheControllerDefaults)
{
    (*pane)->findNext();
    // An empty query sends no search.
    EXPECT_TRUE(pane->page->searches.isEmpty());

    (*pane)->setFindQuery("Word");
    (*pane)->setFindCaseSensitive(true);
    (*pane)->findNext(true);
    ASSERT_EQ(pane->page->searches.size(), 1);
    EXPECT_TRUE(pane->page->searches[0].backwards);
    EXPECT_TRUE(pane->page->searches[0].caseSensitive);

    (*pane)->find("검색어");
    ASSERT_EQ(pane->page->searches.size(), 2);
    EXPECT_EQ((*pane)->findQuery(), "검색어");
    EXPECT_FALSE(pane->page->searches[1].backwards);
    EXPECT_FALSE(pane->page->searches[1].caseSensitive);
    pane->page->searches[1].completion(true);
    EXPECT_FALSE((*pane)->findHasNoMatch());

    // A completion arriving after the pane is gone does nothing.
    const auto late = pane->page->searches[1].completion;
    // Resetting the model destroys it while the page still holds the callback.
    pane->model.reset();
    late(false);
}

TEST_F(EditorViewModelCommandsTest, ReplaceCurrentSendsTheBarAndSearchesOnAfterThePageReplied)
{
    (*pane)->replaceCurrent();
    // Without a query, replacing sends neither a replacement nor a search.
    EXPECT_TRUE(pane->page->currentReplacements.isEmpty());
    EXPECT_TRUE(pane->page->searches.isEmpty());

    (*pane)->setFindQuery("cat");
    (*pane)->setReplaceText("dog");
    (*pane)->replaceCurrent();
    ASSERT_EQ(pane->page->currentReplacements.size(), 1);
    EXPECT_EQ(pane->page->currentReplacements[0].query, "cat");
    EXPECT_EQ(pane->page->currentReplacements[0].replacement, "dog");
    // After the page replies that one replacement was made, the model searches again for the same
    // query.
    pane->page->currentReplacements[0].completion(1);
    ASSERT_EQ(pane->page->searches.size(), 1);
    EXPECT_EQ(pane->page->searches[0].text, "cat");
}

TEST_F(EditorViewModelCommandsTest, ReplaceAllReportsWhatThePageReplaced)
{
    open("Apple apple APPLE");
    (*pane)->setFindQuery("apple");
    (*pane)->setReplaceText("pear");
    (*pane)->replaceAll();
    ASSERT_EQ(pane->page->allReplacements.size(), 1);
    EXPECT_FALSE((*pane)->findStatusMessage()) << "no reply, no success message";

    pane->page->allReplacements[0].completion(3);
    EXPECT_EQ((*pane)->findStatusMessage(), "3건 바꿨습니다.");

    // The page, not the last plain text, decides: it may have found fewer.
    (*pane)->replaceAll();
    pane->page->allReplacements[1].completion(2);
    EXPECT_EQ((*pane)->findStatusMessage(), "2건 바꿨습니다.");
    (*pane)->replaceAll();
    pane->page->allReplacements[2].completion(0);
    // A reply of zero shows the no-match message, not a count.
    EXPECT_EQ((*pane)->findStatusMessage(), "일치하는 항목이 없습니다.");
}

TEST_F(EditorViewModelCommandsTest, ReplaceAllWithoutAHitSendsNothing)
{
    open("nothing here");
    (*pane)->setFindQuery("absent");
    (*pane)->replaceAll();
    EXPECT_TRUE(pane->page->allReplacements.isEmpty());
    EXPECT_EQ((*pane)->findStatusMessage(), "일치하는 항목이 없습니다.");
}

TEST_F(EditorViewModelCommandsTest, CountsMatchesWithoutOverlap)
{
    struct Case
    {
        QString query;
        QString text;
        bool caseSensitive;
        qsizetype expected;
    };
    // Matches are counted left to right without overlap, so aaaa holds two and aaa one. An empty
    // query counts zero, and an e followed by a combining accent still matches the accented query.
    const Case cases[] = {
        {"aa", "aaaa", false, 2},
        {"aa", "aaa", false, 1},
        {"word", "Word word WORD", false, 3},
        {"word", "Word word WORD", true, 1},
        {"", "anything", false, 0},
        {"é", QString("cafe\u0301"), true, 1},
        {"한글", "한글과 한글", false, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EditorViewModel::countMatches(c.query, c.text, c.caseSensitive), c.expected)
            << c.query.toStdString() << " in " << c.text.toStdString();
}

TEST_F(EditorViewModelCommandsTest, GoToLineAcceptsOnlyAPositiveWholeNumber)
{
    struct Case
    {
        QString input;
        std::optional<qint64> line;
    };
    // Surrounding spaces and tabs and a leading plus are accepted. Zero, negatives, inner spaces,
    // a newline at either end, and a number too big for qint64 leave the bar open with its input
    // unchanged.
    const Case cases[] = {
        {"  12\t", 12},        {"+3", 3},
        {"0", std::nullopt},   {"-4", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt},
        {"1 2", std::nullopt}, {"\n5", std::nullopt},
        {"5\n", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so each case sees only its own command.
        pane->page->commands.clear();
        (*pane)->setShowingGoToLine(true);
        (*pane)->setGoToLineInput(c.input);
        (*pane)->goToLine();
        if (c.line) {
            ASSERT_EQ(pane->page->commands.size(), 1) << c.input.toStdString();
            EXPECT_EQ(pane->page->commands[0].name, "goToLine");
            EXPECT_EQ(pane->page->commands[0].args->value("line").toLongLong(), *c.line);
            EXPECT_FALSE((*pane)->isShowingGoToLine());
            EXPECT_EQ((*pane)->goToLineInput(), "");
        } else {
            EXPECT_TRUE(pane->page->commands.isEmpty()) << c.input.toStdString();
            EXPECT_TRUE((*pane)->isShowingGoToLine());
            EXPECT_EQ((*pane)->goToLineInput(), c.input);
        }
    }
    (*pane)->toggleGoToLine();
    EXPECT_FALSE((*pane)->isShowingGoToLine());
    // Closing the bar also clears its input.
    EXPECT_EQ((*pane)->goToLineInput(), "");
}

TEST_F(EditorViewModelCommandsTest, StatusFiguresOfThePlainText)
{
    EXPECT_EQ(EditorViewModel::countWords("  one\ttwo\nthree  "), 3);
    EXPECT_EQ(EditorViewModel::countWords(""), 0);
    // An ideographic space separates words as well.
    EXPECT_EQ(EditorViewModel::countWords(QString("가나\u3000다라")), 2);

    // Characters are counted as grapheme clusters, so a combining accent, a skin tone and CRLF
    // each add nothing beyond their cluster.
    open(QString("e\u0301👍🏽\r\nx"));
    EXPECT_EQ((*pane)->characterCount(), 4) << "e with accent, thumb, CRLF, x";
    EXPECT_EQ((*pane)->wordCount(), 2);
    EXPECT_EQ((*pane)->lineEndingLabel(), "CRLF");
    open("a\rb\nc");
    // With a lone CR and an LF but no CRLF, the label is LF.
    EXPECT_EQ((*pane)->lineEndingLabel(), "LF");
}

} // namespace
} // namespace mossleaf
