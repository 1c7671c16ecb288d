/*
 * Draws one editor tab and turns pointer input on it into callbacks that the strip supplies. The
 * setters store state and repaint only when a value changes, and paintEvent reads that state
 * together with titleRect and closeGlyphRect. A left press chooses select or close by where it
 * lands and records where the drag starts. Mouse moves turn the sideways distance from that start
 * into a target index, using tabWidth and tabCount, and the release clears the drag state. Hover
 * is only reported through onHoverChanged, so the owner decides when setHovered is called.
 */
#include "Features/Workspace/Views/EditorTabView.h"

#include "Features/Workspace/Views/EditorTabAccessible.h"
#include "Features/Workspace/Views/SymbolIcon.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

// An empty title gives the fixed word alone; any other title gives that word, a colon and the
// title.
QString accessibleLabel(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("탭") : QStringLiteral("탭: ") + title;
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

EditorTabView::EditorTabView(QWidget *parent) : QWidget(parent)
{
    EditorTabAccessible::install();
    setFocusPolicy(Qt::NoFocus);
    // Runs with the empty initial title, so the tab has a label before any setTitle.
    setAccessibleName(accessibleLabel(m_title));
}

void EditorTabView::setTitle(const QString &title)
{
    // An equal title returns before the tooltip, the accessible name and the repaint are redone;
    // the other setters return early the same way.
    if (title == m_title)
        return;
    m_title = title;
    // Tooltips guess rich text; the escaped form shows a title like "<b>x</b>" as typed.
    setToolTip(title.isEmpty() ? QString() : Qt::convertFromPlainText(title, Qt::WhiteSpaceNoWrap));
    setAccessibleName(accessibleLabel(title));
    update();
}

void EditorTabView::setShowsClose(bool showsClose)
{
    if (showsClose == m_showsClose)
        return;
    m_showsClose = showsClose;
    update();
}

void EditorTabView::setActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    update();
}

void EditorTabView::setHovered(bool hovered)
{
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    update();
}

QRectF EditorTabView::titleRect() const
{
    // Keeps room for the glyph frame even when no glyph shows, so the title does not shift when
    // showsClose changes. A 150-pixel tab leaves 150 - 20 - 6 - 16 = 108; a tab narrower than 42
    // pixels gets zero.
    const double width =
        std::max(0.0, double(this->width() - 2 * horizontalInset - titleGlyphSpacing - glyphFrame));
    return QRectF(horizontalInset, 0, width, height());
}

QRectF EditorTabView::closeGlyphRect() const
{
    // A 16-pixel square whose right edge sits one inset in from the tab's edge, centred
    // vertically: width 150 and height 32 give x 124, y 8.
    return QRectF(width() - horizontalInset - glyphFrame, (height() - glyphFrame) / 2.0, glyphFrame,
                  glyphFrame);
}

QColor EditorTabView::secondaryColor(const QPalette &palette)
{
    return withAlpha(palette.color(QPalette::WindowText), 0.6);
}

void EditorTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    const QRectF bounds = rect();

    QColor fill = Qt::transparent;
    // Active takes precedence over hovered; with neither, the fill stays transparent and the block
    // below is skipped.
    if (m_isActive)
        fill = withAlpha(colors.color(QPalette::Highlight), 0.16);
    else if (m_isHovered)
        fill = withAlpha(colors.color(QPalette::WindowText), 0.07);
    if (fill.alpha() > 0) {
        // Rounded at the top only, so the tab sits on the bar's lower edge.
        QPainterPath shape;
        // The rectangle is extended downward by one radius, and the clip to the bounds then cuts
        // off its lower rounded corners.
        shape.addRoundedRect(bounds.adjusted(0, 0, 0, cornerRadius), cornerRadius, cornerRadius);
        painter.setClipRect(bounds);
        painter.fillPath(shape, fill);
        painter.setClipping(false);
    }

    QFont titleFont = font();
    titleFont.setWeight(m_isActive ? QFont::DemiBold : QFont::Normal);
    painter.setFont(titleFont);
    painter.setPen(m_isActive ? colors.color(QPalette::WindowText) : secondaryColor(colors));
    const QRectF titleArea = titleRect();
    // Measured with the same font that is set on the painter, so a DemiBold active title is elided
    // at the width it is drawn.
    const QString shown =
        QFontMetricsF(titleFont).elidedText(m_title, Qt::ElideRight, titleArea.width());
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    if (m_showsClose) {
        const QRectF glyphArea = closeGlyphRect();
        const QPixmap glyph = SymbolIcon::pixmap(QStringLiteral("xmark"), glyphSide,
                                                 secondaryColor(colors), devicePixelRatioF());
        // Centres the 8-pixel glyph in its 16-pixel frame, 4 pixels in from each side.
        const QPointF origin = glyphArea.center() - QPointF(glyphSide, glyphSide) / 2.0;
        painter.drawPixmap(origin, glyph);
    }

    // Painted last, so the bar covers the fill along the bottom edge.
    if (m_isActive)
        painter.fillRect(QRectF(0, height() - activeBarHeight, width(), activeBarHeight),
                         colors.color(QPalette::Highlight));
}

void EditorTabView::enterEvent(QEnterEvent *)
{
    if (onHoverChanged)
        onHoverChanged(true);
}

void EditorTabView::leaveEvent(QEvent *)
{
    if (onHoverChanged)
        onHoverChanged(false);
}

void EditorTabView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton)
        return; // Accepted, so that its release comes here and closes the tab.
    // Ignored, so these presses pass on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The 30-pixel zone is wider than the 26 pixels from the glyph's left edge to the tab's edge,
    // so a press just left of the glyph still closes.
    if (m_showsClose && event->position().x() > width() - closeZoneWidth)
        call(onClose);
    else
        call(onSelect);
    // The strip removes a closed tab only after this handler has returned.
    m_dragStartPoint = event->scenePosition();
    // The drag is anchored to the index at press time; a later setIndex during the drag does not
    // move the origin.
    m_dragOriginIndex = m_index;
    m_dragIsMoving = false;
}

void EditorTabView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragStartPoint || !m_dragOriginIndex)
        return;
    const double dx = event->scenePosition().x() - m_dragStartPoint->x();
    // Once the tab has begun to move it follows the pointer back to its origin too.
    if (std::abs(dx) <= dragThreshold() && !m_dragIsMoving)
        return;
    m_dragIsMoving = true;
    // Halves go away from zero.
    const int steps = int(std::round(dx / m_tabWidth));
    // With tab width 150, origin 1 and dx 225, the steps are 1.5, rounded to 2, giving target 3
    // before clamping to the last index. A tab count of zero still clamps to 0. The target is
    // reported on every move, also when it repeats.
    const int target = std::clamp(*m_dragOriginIndex + steps, 0, std::max(m_tabCount - 1, 0));
    if (onDragToTarget)
        onDragToTarget(target);
}

void EditorTabView::mouseReleaseEvent(QMouseEvent *event)
{
    // Closes on release of the middle button; its press was accepted, so the release arrives here.
    if (event->button() == Qt::MiddleButton) {
        call(onClose);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // After this, moves return early until the next left press.
    m_dragStartPoint.reset();
    m_dragOriginIndex.reset();
    m_dragIsMoving = false;
}

void EditorTabView::call(const std::function<void()> &callback)
{
    if (callback)
        callback();
}

} // namespace mossleaf
