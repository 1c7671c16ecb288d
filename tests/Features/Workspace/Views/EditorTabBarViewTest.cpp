/*
 * Tests the tab strip above the editor against a real OpenTabsViewModel, in a shown window whose
 * layout stacks the strip over a plain widget for the editor area. Each test builds the strip with
 * makeStrip at a given width, opens tabs through the model and processes events so the strip
 * catches up. It then checks geometry, visibility, hover and active state, scrolling and signals.
 * Tabs are found by note id through strip->tab, and activeNoteIDChanged emissions are recorded in
 * a spy. Pointer helpers press, drag and release in window coordinates, so the tests go through
 * the tab widgets' own event handling.
 */
#include "Features/Workspace/Views/EditorTabBarView.h"
#include "Features/Workspace/OpenTabsViewModel.h"
#include "Features/Workspace/Views/EditorTabView.h"
#include "PointerEvents.h"
#include "QtPrinters.h"
#include "ServiceDatabase.h"
#include "WaitFor.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {
namespace {

QUuid noteID(int number)
{
    // The number fills the last UUID group as twelve zero-padded digits, e.g. 9 gives
    // 00000000-0000-4000-8000-000000000009.
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QChar('0')));
}

// The strip above a stand-in for the editor area, in a shown window of the given width.
class EditorTabBarViewTest : public testing::Test, protected ServiceDatabase
{
protected:
    void makeStrip(int width, bool withNewTab = true)
    {
        // Replacing the window destroys the previous strip with it, so a test can rebuild the
        // strip at another width.
        window = std::make_unique<QWidget>();
        QFont font = window->font();
        // A 10-point font gives the 34-pixel bar that the geometry tests expect.
        font.setPointSizeF(10);
        window->setFont(font);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        std::function<void()> onNewTab;
        // Without a callback the strip gets an empty function, and it then has no new-tab button.
        if (withNewTab)
            onNewTab = [this] { ++newTabs; };
        strip = new EditorTabBarView(&tabs, onNewTab);
        editorArea = new QWidget;
        layout->addWidget(strip);
        layout->addWidget(editorArea, 1);
        window->resize(width, 300);
        window->show();
        // The spy is recreated with each strip, so it sees only that strip's emissions.
        actives = std::make_unique<QSignalSpy>(strip, &EditorTabBarView::activeNoteIDChanged);
    }

    // Opens tabs 1 to count, each with its title, and lets the strip catch up.
    void openTabs(int count)
    {
        for (int number = 1; number <= count; ++number)
            tabs.open(noteID(number), QStringLiteral("메모 %1").arg(number));
        QCoreApplication::processEvents();
    }

    EditorTabView *tab(int number) const { return strip->tab(noteID(number)); }

    QList<int> tabWidths(int count) const
    {
        QList<int> widths;
        for (int number = 1; number <= count; ++number)
            widths.append(tab(number)->width());
        return widths;
    }

    std::optional<QUuid> lastActive() const
    {
        // Reads the first argument of the latest activeNoteIDChanged emission.
        return actives->last().at(0).value<std::optional<QUuid>>();
    }

    int scrollValue() const { return strip->scrollArea()->horizontalScrollBar()->value(); }

    OpenTabsViewModel tabs{notes};
    std::unique_ptr<QWidget> window;
    EditorTabBarView *strip = nullptr;
    QWidget *editorArea = nullptr;
    std::unique_ptr<QSignalSpy> actives;
    int newTabs = 0;
};

TEST_F(EditorTabBarViewTest, TabsShareTheWidthBetweenTheirBounds)
{
    // The available width is shared among the tabs after a one-pixel gap between neighbours,
    // clamped to 96..220. Three tabs in 364 give (364 - 2) / 3 = 120.667, five in 400 fall below
    // the minimum and get 96, and zero tabs give the maximum.
    EXPECT_EQ(EditorTabBarView::tabWidth(0, 800), 220);
    EXPECT_EQ(EditorTabBarView::tabWidth(3, 764), 220);
    EXPECT_NEAR(EditorTabBarView::tabWidth(3, 364), 120.667, 0.001);
    EXPECT_DOUBLE_EQ(EditorTabBarView::tabWidth(5, 400), 96);
    EXPECT_EQ(EditorTabBarView::tabWidth(1, 150), 150);
    EXPECT_EQ(EditorTabBarView::tabWidth(1, 50), 96);

    struct Case
    {
        int width;
        int count;
        bool withNewTab;
        QList<int> widths;
        int rowWidth;
        int scrollRange;
    };
    // The new-tab button takes 36 pixels: 400 leaves 364, and the fractional widths round to 121,
    // 120 and 121 so the row fills it exactly. At 800, three tabs make 3 * 220 + 2 = 662. Five
    // 96-pixel tabs make 484, which is 84 more than the 400-pixel viewport, and that becomes the
    // scroll range.
    const Case cases[] = {
        {800, 3, true, {220, 220, 220}, 662, 0},
        {400, 3, true, {121, 120, 121}, 364, 0},
        {400, 5, false, {96, 96, 96, 96, 96}, 484, 84},
        {800, 1, true, {220}, 220, 0},
        {150, 1, false, {150}, 150, 0},
    };
    for (const Case &c : cases) {
        // The shared model is emptied before each case; closing an id that is not open changes
        // nothing.
        for (int number = 1; number <= 5; ++number)
            tabs.close(noteID(number), std::nullopt);
        makeStrip(c.width, c.withNewTab);
        openTabs(c.count);
        EXPECT_EQ(tabWidths(c.count), c.widths) << c.width << " / " << c.count;
        EXPECT_EQ(tab(c.count)->geometry().right() + 1, c.rowWidth) << c.width << " / " << c.count;
        EXPECT_EQ(strip->scrollArea()->horizontalScrollBar()->maximum(), c.scrollRange)
            << c.width << " / " << c.count;
        EXPECT_EQ(strip->height(), 34);
        if (c.withNewTab) {
            // The new-tab button sits flush with the right edge, at the full bar height.
            EXPECT_EQ(strip->newTabButton()->geometry(), QRect(c.width - 36, 0, 36, 34));
        }
    }
}

TEST_F(EditorTabBarViewTest, TheStripTakesNoSpaceWithoutTabs)
{
    makeStrip(600);
    // With no tabs the strip is hidden, so the editor area gets the full 300 pixels.
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(editorArea->height(), 300);
    openTabs(1);
    EXPECT_TRUE(strip->isVisible());
    // The height change is waited for rather than checked at once.
    EXPECT_TRUE(waitFor([&] { return editorArea->height() == 300 - 34; }));
    tabs.close(noteID(1), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(waitFor([&] { return editorArea->height() == 300; }));
}

TEST_F(EditorTabBarViewTest, TheBarGrowsWithTheCaptionFont)
{
    makeStrip(600);
    openTabs(2);
    QFont larger = window->font();
    larger.setPointSizeF(15);
    window->setFont(larger);
    // At 15 points the bar grows to 51 pixels, the same 3.4 pixels per point as 34 at 10 points,
    // and the strip and each tab follow.
    EXPECT_EQ(strip->barHeight(), 51);
    EXPECT_EQ(strip->height(), 51);
    EXPECT_EQ(tab(1)->height(), 51);
}

TEST_F(EditorTabBarViewTest, TheNewTabButtonRunsTheAction)
{
    makeStrip(600);
    openTabs(1);
    QToolButton *button = strip->newTabButton();
    EXPECT_EQ(button->toolTip(), "새 탭 (Ctrl+T)");
    EXPECT_EQ(button->accessibleName(), "새 탭");
    button->click();
    EXPECT_EQ(newTabs, 1);

    makeStrip(600, false);
    // Built without a callback, the strip has no new-tab button at all.
    EXPECT_EQ(strip->newTabButton(), nullptr);
}

TEST_F(EditorTabBarViewTest, TheCloseGlyphShowsOnTheActiveAndTheHoveredTab)
{
    makeStrip(800);
    tabs.open(noteID(1), QStringLiteral("메모 1"));
    tabs.open(noteID(2), std::nullopt);
    tabs.open(noteID(3), QStringLiteral("메모 3"));
    QCoreApplication::processEvents();
    // A tab opened without a title shows the untitled placeholder.
    EXPECT_EQ(tab(2)->title(), "제목 없음");

    strip->setActiveNoteID(noteID(1));
    enter(tab(3));
    EXPECT_EQ(strip->hoveredID(), noteID(3));
    const QList<bool> shows{tab(1)->showsClose(), tab(2)->showsClose(), tab(3)->showsClose()};
    // The close glyph shows on the active tab 1 and the hovered tab 3 but not on tab 2; hovering
    // does not make a tab active.
    EXPECT_EQ(shows, (QList<bool>{true, false, true}));
    EXPECT_TRUE(tab(1)->isActive());
    EXPECT_FALSE(tab(3)->isActive());

    // The pointer went straight from tab 3 to tab 2; tab 3's leave arrives late.
    enter(tab(2));
    leave(tab(3));
    // A late leave from a tab that is no longer hovered does not clear the hover on tab 2.
    EXPECT_EQ(strip->hoveredID(), noteID(2));
    EXPECT_FALSE(tab(3)->showsClose());
    leave(tab(2));
    EXPECT_EQ(strip->hoveredID(), std::nullopt);
    EXPECT_FALSE(tab(2)->showsClose());
}

TEST_F(EditorTabBarViewTest, PressingSelectsAndClosingHandsActivityOn)
{
    makeStrip(800);
    openTabs(3);
    pressAt(tab(2), QPointF(20, 17));
    // A press and release in the title area selects the tab and emits its id as the new active
    // note.
    releaseAt(tab(2), windowPoint(tab(2), QPointF(20, 17)));
    EXPECT_EQ(strip->activeNoteID(), noteID(2));
    EXPECT_EQ(lastActive(), noteID(2));

    // The close zone of the active tab: the tab at its place becomes active.
    QPointer<EditorTabView> closing = tab(2);
    // Five pixels from the right edge lies inside the active tab's close zone.
    pressAt(closing, QPointF(closing->width() - 5, 17));
    releaseAt(closing, windowPoint(closing, QPointF(closing->width() - 5, 17)));
    EXPECT_EQ(lastActive(), noteID(3));
    EXPECT_EQ(tabs.openNoteIDs(), (QList<QUuid>{noteID(1), noteID(3)}));
    QCoreApplication::processEvents();
    // The closed tab's widget is deleted later, so deferred deletes are flushed before the pointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());

    // A middle click on a tab that is not active keeps the active note.
    clickWith(tab(1), Qt::MiddleButton, QPointF(20, 17));
    EXPECT_EQ(lastActive(), noteID(3));
    EXPECT_EQ(actives->size(), 3);

    // The last tab, closed by its own middle click.
    QPointer<EditorTabView> last = tab(3);
    clickWith(last, Qt::MiddleButton, QPointF(20, 17));
    // Closing the only remaining tab leaves no active note and hides the strip.
    EXPECT_EQ(lastActive(), std::nullopt);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(last.isNull());
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(EditorTabBarViewTest, OpeningClosingAndMovingTouchOnlyTheAffectedTabWidget)
{
    makeStrip(800);
    // Two hundred tabs are kept as guarded pointers to prove that each widget survives the changes
    // below.
    openTabs(200);
    QList<QPointer<EditorTabView>> before;
    for (int number = 1; number <= 200; ++number)
        before.append(tab(number));

    tabs.open(noteID(201), QStringLiteral("새 메모"));
    tabs.moveTab(0, 199);
    tabs.close(noteID(100), std::nullopt);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (int number = 1; number <= 200; ++number) {
        if (number == 100)
            EXPECT_TRUE(before.at(number - 1).isNull());
        else
            EXPECT_EQ(tab(number), before.at(number - 1).data()) << number;
    }
    EXPECT_EQ(strip->findChildren<EditorTabView *>().size(), 200);
    // Note 201 is opened, tab 1 moves from index 0 to 199 and note 100 closes at index 98.
    // Afterwards tab 1 sits at 198, note 201 at 199 and tab 2 comes first.
    EXPECT_EQ(tab(1)->index(), 198);
    EXPECT_EQ(tab(201)->index(), 199);
    EXPECT_EQ(tab(2)->index(), 0);
}

TEST_F(EditorTabBarViewTest, DraggingATabMovesItWholeStepsAndKeepsItsWidget)
{
    makeStrip(800);
    openTabs(3);
    EditorTabView *dragged = tab(1);
    const double width = dragged->tabWidth();
    const QPointF start = windowPoint(dragged, QPointF(40, 17));
    pressAt(dragged, QPointF(40, 17));
    // A fifth of a 220-pixel tab is 44 pixels, under the drag threshold, so nothing moves yet.
    dragTo(dragged, start + QPointF(width * 0.2, 0));
    EXPECT_EQ(tabs.openNoteIDs().first(), noteID(1));
    // 1.1 tab widths rounds to one step, which puts tab 1 behind tab 2 while its widget stays the
    // same object.
    dragTo(dragged, start + QPointF(width * 1.1, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs.openNoteIDs(), (QList<QUuid>{noteID(2), noteID(1), noteID(3)}));
    EXPECT_EQ(tab(1), dragged);
    // Five widths would mean index 5, but the target clamps to the last place.
    dragTo(dragged, start + QPointF(width * 5, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs.openNoteIDs(), (QList<QUuid>{noteID(2), noteID(3), noteID(1)}));
    // Back to where it began, then dropped: the order it started with, although the pointer is
    // within the threshold of its press again.
    dragTo(dragged, start + QPointF(5, 0));
    releaseAt(dragged, start + QPointF(5, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(tabs.openNoteIDs(), (QList<QUuid>{noteID(1), noteID(2), noteID(3)}));
    EXPECT_EQ(tab(1), dragged);
    // The tab's return to x = 0 is waited for rather than checked at once.
    EXPECT_TRUE(waitFor([&] { return dragged->geometry().x() == 0; }));
}

TEST_F(EditorTabBarViewTest, TheActiveTabIsScrolledToTheMiddle)
{
    makeStrip(400, false);
    openTabs(12);
    EXPECT_EQ(scrollValue(), 0);

    // Tab 9 spans 776 to 871 of a row 1163 wide; the viewport is 400 wide.
    strip->setActiveNoteID(noteID(9));
    // The scroll centres the tab: its middle at 823 minus half of the 400-pixel viewport gives
    // 623.
    EXPECT_TRUE(waitFor([&] { return scrollValue() == 823 - 200; })) << scrollValue();
    EXPECT_TRUE(tab(9)->isActive());

    strip->setActiveNoteID(QUuid::createUuid());
    // An id with no tab leaves the scroll position alone and clears tab 9's active look; waiting
    // two animation periods shows that nothing moves.
    QTest::qWait(2 * EditorTabBarView::animationMs);
    EXPECT_EQ(scrollValue(), 823 - 200);
    EXPECT_FALSE(tab(9)->isActive());

    strip->setActiveNoteID(noteID(12));
    // Centring tab 12 would scroll past the end, so the scroll stops at the maximum, 1163 - 400 =
    // 763.
    EXPECT_TRUE(waitFor([&] { return scrollValue() == 763; })) << scrollValue();
    strip->setActiveNoteID(std::nullopt);
    // Clearing the active note first, then activating tab 1, scrolls back to the start.
    strip->setActiveNoteID(noteID(1));
    EXPECT_TRUE(waitFor([&] { return scrollValue() == 0; })) << scrollValue();
}

TEST_F(EditorTabBarViewTest, AnUpOrDownWheelScrollsTheRowSideways)
{
    makeStrip(400, false);
    openTabs(12);
    // Where a wheel turned over a tab arrives, the tabs taking none.
    QWidget *viewport = strip->scrollArea()->viewport();
    const auto turn = [&](int angle) {
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    // A downward turn (negative angle) scrolls the row right, and an upward turn scrolls it back
    // left.
    turn(-120);
    const int scrolled = scrollValue();
    EXPECT_GT(scrolled, 0);
    turn(120);
    EXPECT_LT(scrollValue(), scrolled);
}

} // namespace
} // namespace mossleaf
