/*
 * Tests a single editor tab in isolation by recording what its callbacks report: select, close,
 * hover changes and drag targets. Select or close is reported on the press itself, depending on
 * where the press lands and whether the close glyph is live. A drag turns the sideways distance
 * from the press into a target index. The target is counted in whole tab widths from the index the
 * press started at and clamped to the tab count. The remaining tests cover the middle-button
 * close, the title as plain text in the tooltip and accessible name, the accessible button role
 * and press action, and the close glyph's fixed place beside the title.
 */
#include "Features/Workspace/Views/EditorTabView.h"
#include "PointerEvents.h"
#include "QtPrinters.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {
namespace {

// A shown tab, 150 pixels wide, that records what it reports.
class EditorTabViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        tab = std::make_unique<EditorTabView>();
        tab->resize(150, 34);
        tab->onSelect = [this] { events.append(QStringLiteral("select")); };
        tab->onClose = [this] { events.append(QStringLiteral("close")); };
        tab->onHoverChanged = [this](bool entered) {
            events.append(entered ? QStringLiteral("enter") : QStringLiteral("leave"));
        };
        // Each reported target is recorded as its number.
        tab->onDragToTarget = [this](int target) { events.append(QString::number(target)); };
        tab->show();
    }

    // Presses, drags sideways by dx and releases; returns what the drag reported.
    QStringList drag(double dx)
    {
        events.clear();
        const QPointF start = windowPoint(tab.get(), QPointF(40, 17));
        pressAt(tab.get(), QPointF(40, 17));
        dragTo(tab.get(), start + QPointF(dx, 9));
        releaseAt(tab.get(), start + QPointF(dx, 9));
        // Drops the select that the press reports, leaving only what the drag reported.
        events.removeFirst();
        return events;
    }

    std::unique_ptr<EditorTabView> tab;
    QStringList events;
};

TEST_F(EditorTabViewTest, APressClosesOnlyInsideTheLiveCloseZone)
{
    struct Case
    {
        bool showsClose;
        double x;
        const char *expected;
    };
    // In a 150-pixel tab the live close zone starts just past x = 120, covering the last 30
    // pixels; without the glyph every press selects.
    const Case cases[] = {
        {true, 120, "select"}, {true, 120.5, "close"}, {true, 149.9, "close"},
        {true, 0, "select"},   {false, 149, "select"}, {false, 120.5, "select"},
    };
    for (const Case &c : cases) {
        tab->setShowsClose(c.showsClose);
        events.clear();
        pressAt(tab.get(), QPointF(c.x, 17));
        releaseAt(tab.get(), windowPoint(tab.get(), QPointF(c.x, 17)));
        EXPECT_EQ(events, QStringList{QString::fromUtf8(c.expected)})
            << c.x << (c.showsClose ? " with the glyph" : " without the glyph");
    }
}

TEST_F(EditorTabViewTest, ADragReportsTargetsInWholeTabStepsFromItsOrigin)
{
    tab->setIndex(1);
    tab->setTabCount(4);
    tab->setTabWidth(150);
    struct Case
    {
        double dx;
        QStringList expected;
    };
    // A target is the press index plus the distance in tab widths, with halves rounding away from
    // zero. From index 1 with 150-pixel tabs, 75 gives 2, 224 still gives 2, 225 gives 3 and -75
    // gives 0. Moves of 50 pixels or less report nothing, and results clamp to 0..3.
    const Case cases[] = {
        {50, {}},     {-50, {}},    {51, {"1"}},   {75, {"2"}},  {-75, {"0"}},
        {224, {"2"}}, {225, {"3"}}, {-300, {"0"}}, {900, {"3"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drag(c.dx), c.expected) << c.dx;

    tab->setIndex(2);
    tab->setTabCount(3);
    // Clamping also holds at both ends: index 2 of 3 cannot go past 2, and index 0 cannot go below
    // 0.
    EXPECT_EQ(drag(400), QStringList{"2"});
    tab->setIndex(0);
    EXPECT_EQ(drag(-300), QStringList{"0"});
}

TEST_F(EditorTabViewTest, EveryMoveOfOneDragIsMeasuredFromThePress)
{
    tab->setIndex(0);
    tab->setTabCount(5);
    tab->setTabWidth(100);
    tab->setShowsClose(true);
    // A press in the live close zone closes and still arms the drag.
    const QPointF start = windowPoint(tab.get(), QPointF(140, 17));
    pressAt(tab.get(), QPointF(140, 17));
    // The strip moves the tab meanwhile; the origin stays the index of the press.
    tab->setIndex(3);
    tab->move(300, 0);
    // From index 0 with 100-pixel tabs, the moves round to 1, 2, 2, 0 and 3; the move after the
    // release reports nothing.
    for (const double dx : {60.0, 160.0, 160.0, 20.0, 260.0})
        dragTo(tab.get(), start + QPointF(dx, 0));
    releaseAt(tab.get(), start + QPointF(260, 0));
    dragTo(tab.get(), start + QPointF(400, 0));
    // Past the threshold once, the drag reports every move, back to the origin too.
    EXPECT_EQ(events, (QStringList{"close", "1", "2", "2", "0", "3"}));

    // No press, no drag.
    EditorTabView fresh;
    bool reported = false;
    fresh.onDragToTarget = [&](int) { reported = true; };
    dragTo(&fresh, QPointF(500, 0));
    EXPECT_FALSE(reported);
}

TEST_F(EditorTabViewTest, OnlyTheMiddleButtonClosesByClickAnywhere)
{
    tab->setShowsClose(false);
    clickWith(tab.get(), Qt::MiddleButton, QPointF(10, 10));
    clickWith(tab.get(), Qt::RightButton, QPointF(10, 10));
    clickWith(tab.get(), Qt::BackButton, QPointF(10, 10));
    clickWith(tab.get(), Qt::ForwardButton, QPointF(10, 10));
    // Only the middle button closes; the right, back and forward buttons report nothing, not even
    // select.
    EXPECT_EQ(events, QStringList{"close"});
}

TEST_F(EditorTabViewTest, TheTitleIsPlainTextEverywhere)
{
    const QString title = QStringLiteral("<b>x</b> & <img src=\"a.png\">");
    tab->setTitle(title);
    QTextDocument tooltip;
    // The tooltip is rich text, yet read as HTML it yields the exact title, so markup in the title
    // is escaped rather than rendered.
    tooltip.setHtml(tab->toolTip());
    EXPECT_EQ(tooltip.toPlainText(), title);
    EXPECT_TRUE(Qt::mightBeRichText(tab->toolTip()));
    tab->setTitle(QStringLiteral("새 제목"));
    tooltip.setHtml(tab->toolTip());
    EXPECT_EQ(tooltip.toPlainText(), "새 제목");

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(tab.get());
    ASSERT_TRUE(accessible);
    // The accessible name puts a prefix before the title; an empty title leaves the prefix on its
    // own, without the separator.
    EXPECT_EQ(accessible->text(QAccessible::Name), "탭: 새 제목");
    tab->setTitle(title);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("탭: ") + title);
    tab->setTitle(QString());
    EXPECT_EQ(accessible->text(QAccessible::Name), "탭");
}

TEST_F(EditorTabViewTest, AssistiveTechnologySeesAButtonWhosePressSelects)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(tab.get());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_FALSE(accessible->state().selected);
    tab->setActive(true);
    // The selected state follows setActive.
    EXPECT_TRUE(accessible->state().selected);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action reports select, just as a pointer press does.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(events, QStringList{"select"});
}

TEST_F(EditorTabViewTest, TheCloseGlyphAppearsWithoutMovingTheTitle)
{
    tab->setTitle(QStringLiteral("제목이 긴 메모의 탭"));
    const QRectF titleArea = tab->titleRect();
    // The title area starts 10 pixels in and leaves 42 pixels on the right, so the glyph's
    // 16-pixel square at x = 124 fits without moving the title.
    EXPECT_EQ(titleArea, QRectF(10, 0, 150 - 42, 34));
    const QImage without = tab->grab().toImage();
    tab->setShowsClose(true);
    EXPECT_EQ(tab->titleRect(), titleArea);
    const QImage with = tab->grab().toImage();
    const QRect glyph = tab->closeGlyphRect().toAlignedRect();
    EXPECT_EQ(glyph, QRect(124, 9, 16, 16));
    // Everything left of the glyph is pixel-identical with and without it, while the glyph's own
    // square changes.
    EXPECT_EQ(with.copy(0, 0, glyph.left(), 34), without.copy(0, 0, glyph.left(), 34));
    EXPECT_NE(with.copy(glyph), without.copy(glyph));
}

} // namespace
} // namespace mossleaf
