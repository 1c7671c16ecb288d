/*
 * Draws an auto-raised toolbar button whose label serves as both tooltip and accessible name. On
 * every paint the icon is tinted again: the highlight colour while checked, the button-text colour
 * otherwise, at the symbol size given to the constructor.
 */
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"

#include "Features/Editor/Toolbar/Views/ToolTips.h"
#include "Features/Editor/Toolbar/Views/ToolbarIcons.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace mossleaf {

ToolbarIconButton::ToolbarIconButton(const QString &symbolName, const QString &label,
                                     QWidget *parent, int symbolSize)
    : QToolButton(parent), m_symbolName(symbolName), m_symbolSize(symbolSize)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setIconSize(QSize(symbolSize, symbolSize));
    ToolTips::setLabel(this, label);
}

void ToolbarIconButton::setActive(bool active)
{
    // setChecked is called only on a real change, so an unchanged state emits no toggled signal.
    if (active != isChecked())
        setChecked(active);
}

void ToolbarIconButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Active shows in the symbol's colour alone, never as a pressed-in bezel.
    option.state &= ~QStyle::State_On;
    const QColor color =
        isChecked() ? palette().color(QPalette::Highlight) : palette().color(QPalette::ButtonText);
    // The icon is built on each paint, so a palette change or a new checked state shows without
    // further work.
    option.icon = ToolbarIcons::icon(m_symbolName, color, m_symbolSize);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace mossleaf
