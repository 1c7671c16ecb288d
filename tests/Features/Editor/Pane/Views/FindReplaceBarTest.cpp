/*
 * Checks that FindReplaceBar mirrors the pane model's find and replace state and sends searches
 * and replacements through it. Each test builds the bar over a pane showing a note, drives the
 * widgets with QTest keys and clicks, and then inspects the pane model and the recording page's
 * logs. The page never answers by itself. A test calls the stored completion of a recorded search
 * or replacement to play the page's answer, and only then do the no-match and status labels
 * change. Searches are logged in call order, so each index into searches() counts the presses and
 * clicks made so far.
 */
#include "Features/Editor/Pane/Views/FindReplaceBar.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace mossleaf {
namespace {

// The bar over a real pane with the recording page, hosted in a window as the pane hosts it.
class FindReplaceBarTest : public PaneTest
{
protected:
    // The note holds "cat" twice in lower case and once as "Cat", so the case setting changes what
    // matches. The window is shown so that isHidden reflects only the bar's own state.
    FindReplaceBarTest()
    {
        pane = paneShowing(makeNote("찾기", "cat and Cat\nthe cat"));
        bar = new FindReplaceBar(*pane->model, &window);
        window.show();
    }

    // Returns the page's log by reference, so tests read and complete the recorded searches in
    // place.
    QList<RecordingRichEditor::Search> &searches() { return pane->page->searches; }
    // The page answers the last search.
    void answer(bool found) { searches().last().completion(found); }
    // Keys are appended to any text already in the field. Callers that need a fresh query first
    // select all, so the next key replaces the selection.
    void typeQuery(const QString &text)
    {
        bar->queryField()->setFocus();
        QTest::keyClicks(bar->queryField(), text);
    }
    static bool accessiblyChecked(QWidget *widget)
    {
        // Reads the checked state through the accessibility interface, which is what assistive
        // tools see, rather than QAbstractButton::isChecked.
        return QAccessible::queryAccessibleInterface(widget)->state().checked;
    }

    // Members are destroyed in reverse order, so window, and the bar it parents, go before the
    // pane whose model the bar refers to.
    std::unique_ptr<Pane> pane;
    QWidget window;
    FindReplaceBar *bar = nullptr;
};

TEST_F(FindReplaceBarTest, TextsTooltipsAndAccessibleNames)
{
    EXPECT_EQ(bar->queryField()->placeholderText(), "찾기");
    EXPECT_EQ(bar->replaceField()->placeholderText(), "바꿀 내용");
    EXPECT_EQ(bar->caseToggle()->text(), "Aa");
    EXPECT_TRUE(bar->caseToggle()->font().bold());
    EXPECT_EQ(bar->noMatchLabel()->text(), "일치하는 항목 없음");
    EXPECT_EQ(bar->replaceButton()->text(), "바꾸기");
    EXPECT_EQ(bar->replaceAllButton()->text(), "모두 바꾸기");
    // Each tool button is paired with one string that must be both its tooltip and its accessible
    // name.
    const std::pair<QToolButton *, const char *> tips[] = {
        {bar->caseToggle(), "대소문자 구분"},  {bar->previousButton(), "이전 항목 찾기"},
        {bar->nextButton(), "다음 항목 찾기"}, {bar->replaceToggle(), "바꾸기"},
        {bar->closeButton(), "찾기 닫기"},
    };
    for (const auto &[button, tip] : tips) {
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(tip));
    }
}

TEST_F(FindReplaceBarTest, BarAndReplaceRowFollowThePane)
{
    // The pane starts with neither find nor replace showing.
    EXPECT_TRUE(bar->isHidden());
    (*pane)->toggleReplace();
    EXPECT_FALSE(bar->isHidden()) << "the replace action opens the bar";
    EXPECT_FALSE(bar->replaceRow()->isHidden());
    EXPECT_TRUE(accessiblyChecked(bar->replaceToggle()));

    // The case setting, query and replacement are set before closing, to show which of them
    // survive the close.
    bar->caseToggle()->click();
    typeQuery("cat");
    bar->replaceField()->setFocus();
    QTest::keyClicks(bar->replaceField(), "dog");
    EXPECT_EQ((*pane)->replaceText(), "dog");
    bar->closeButton()->click();
    EXPECT_TRUE(bar->isHidden());

    (*pane)->toggleFind();
    // Reopening with the find action shows the find row only, clears the query, and keeps the case
    // setting and the replacement text.
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(bar->replaceRow()->isHidden());
    EXPECT_FALSE(accessiblyChecked(bar->replaceToggle()));
    EXPECT_EQ(bar->queryField()->text(), "");
    EXPECT_TRUE(bar->caseToggle()->isChecked()) << "the case setting stays";
    EXPECT_EQ(bar->replaceField()->text(), "dog");

    // The toggle shows and hides only the replace row; the bar itself stays open.
    bar->replaceToggle()->click();
    EXPECT_FALSE(bar->replaceRow()->isHidden());
    bar->replaceToggle()->click();
    EXPECT_TRUE(bar->replaceRow()->isHidden());
    EXPECT_FALSE(bar->isHidden());

    // Opening another note closes the bar.
    await((*pane)->load(makeNote("다른", "x").id));
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(FindReplaceBarTest, KeysSearchBothWaysAndEscapeCloses)
{
    (*pane)->toggleFind();
    bar->queryField()->setFocus();
    // Return with an empty query records no search and leaves the no-match label hidden.
    QTest::keyClick(bar->queryField(), Qt::Key_Return);
    EXPECT_TRUE(searches().isEmpty()) << "an empty query searches nothing";
    EXPECT_TRUE(bar->noMatchLabel()->isHidden());

    typeQuery("dog");
    EXPECT_EQ((*pane)->findQuery(), "dog");
    EXPECT_TRUE(searches().isEmpty()) << "typing does not search";
    // Return searches forward, Shift+Return backward and keypad Enter forward, giving searches 0,
    // 1 and 2.
    QTest::keyClick(bar->queryField(), Qt::Key_Return);
    QTest::keyClick(bar->queryField(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(bar->queryField(), Qt::Key_Enter);
    ASSERT_EQ(searches().size(), 3);
    EXPECT_FALSE(searches()[0].backwards);
    EXPECT_TRUE(searches()[1].backwards);
    EXPECT_FALSE(searches()[2].backwards);
    EXPECT_EQ(searches()[0].text, "dog");
    EXPECT_TRUE(bar->noMatchLabel()->isHidden()) << "shown after the search, not the key";
    // Completes search 2, the last one, with no match.
    answer(false);
    EXPECT_FALSE(bar->noMatchLabel()->isHidden());

    bar->queryField()->selectAll();
    QTest::keyClick(bar->queryField(), Qt::Key_Backspace);
    EXPECT_TRUE(bar->noMatchLabel()->isHidden()) << "hidden at once without a query";
    // A new query does not clear the previous miss; the label stays until the next search answers.
    typeQuery("c");
    EXPECT_FALSE(bar->noMatchLabel()->isHidden());
    QTest::keyClick(bar->queryField(), Qt::Key_Return);
    answer(true);
    EXPECT_TRUE(bar->noMatchLabel()->isHidden());

    bar->previousButton()->click();
    bar->nextButton()->click();
    // Search 3 came from Return, 4 from the previous button and 5 from the next button.
    ASSERT_EQ(searches().size(), 6);
    EXPECT_TRUE(searches()[4].backwards);
    EXPECT_FALSE(searches()[5].backwards);

    // Escape in the query field closes find and also empties the query.
    QTest::keyClick(bar->queryField(), Qt::Key_Escape);
    EXPECT_FALSE((*pane)->isShowingFind());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ((*pane)->findQuery(), "");
}

TEST_F(FindReplaceBarTest, CaseToggleRecoloursAtOnceAndStartsNoSearch)
{
    (*pane)->toggleFind();
    // Takes the button's text colour before toggling, so the test can show the colour changes at
    // once and returns when unchecked.
    const QColor before = bar->caseToggle()->palette().color(QPalette::ButtonText);
    bar->caseToggle()->click();
    EXPECT_TRUE((*pane)->findCaseSensitive());
    EXPECT_TRUE(accessiblyChecked(bar->caseToggle()));
    EXPECT_NE(bar->caseToggle()->palette().color(QPalette::ButtonText), before);
    // Toggling case records no search; the setting is carried only by the next search.
    EXPECT_TRUE(searches().isEmpty());
    typeQuery("Cat");
    bar->nextButton()->click();
    ASSERT_EQ(searches().size(), 1);
    EXPECT_TRUE(searches().last().caseSensitive);
    bar->caseToggle()->click();
    EXPECT_FALSE(bar->caseToggle()->isChecked());
    EXPECT_EQ(bar->caseToggle()->palette().color(QPalette::ButtonText), before);
}

TEST_F(FindReplaceBarTest, ReplaceButtonsNeedAQueryAndShowTheirResult)
{
    (*pane)->toggleReplace();
    // With an empty query both replace buttons are disabled, while every tool button stays
    // enabled.
    EXPECT_FALSE(bar->replaceButton()->isEnabled());
    EXPECT_FALSE(bar->replaceAllButton()->isEnabled());
    for (QToolButton *button : {bar->caseToggle(), bar->previousButton(), bar->nextButton(),
                                bar->replaceToggle(), bar->closeButton()})
        EXPECT_TRUE(button->isEnabled());
    bar->replaceField()->setFocus();
    // Return in the replacement field without a query requests nothing and shows no status.
    QTest::keyClick(bar->replaceField(), Qt::Key_Return);
    EXPECT_TRUE(pane->page->currentReplacements.isEmpty());
    EXPECT_TRUE(bar->statusLabel()->isHidden());

    typeQuery("bird");
    EXPECT_TRUE(bar->replaceAllButton()->isEnabled());
    // "bird" is not in the note. The no-match status appears without any replace-all request
    // reaching the page.
    bar->replaceAllButton()->click();
    EXPECT_EQ(bar->statusLabel()->text(), "일치하는 항목이 없습니다.");
    EXPECT_FALSE(bar->statusLabel()->isHidden());
    EXPECT_TRUE(pane->page->allReplacements.isEmpty());

    bar->queryField()->selectAll();
    typeQuery("cat");
    bar->replaceAllButton()->click();
    ASSERT_EQ(pane->page->allReplacements.size(), 1);
    // The page reports 12 replacements, and the status text embeds whatever count the page
    // reports.
    pane->page->allReplacements.last().completion(12);
    EXPECT_EQ(bar->statusLabel()->text(), "12건 바꿨습니다.");
    QTest::keyClick(bar->queryField(), Qt::Key_Return);
    EXPECT_TRUE(bar->statusLabel()->isHidden()) << "the next find clears the message";

    // Return in the replacement field replaces one and then finds forward.
    bar->replaceField()->setFocus();
    // The replacement holds an ampersand and markup, which must reach the page exactly as typed.
    QTest::keyClicks(bar->replaceField(), "R&D <b>x</b>");
    QTest::keyClick(bar->replaceField(), Qt::Key_Return);
    ASSERT_EQ(pane->page->currentReplacements.size(), 1);
    EXPECT_EQ(pane->page->currentReplacements.last().replacement, "R&D <b>x</b>");
    const qsizetype before = searches().size();
    // Completing the single replacement starts exactly one forward search. Answering that search
    // with false shows the no-match label.
    pane->page->currentReplacements.last().completion(0);
    ASSERT_EQ(searches().size(), before + 1);
    EXPECT_FALSE(searches().last().backwards);
    answer(false);
    EXPECT_FALSE(bar->noMatchLabel()->isHidden());
}

} // namespace
} // namespace mossleaf
