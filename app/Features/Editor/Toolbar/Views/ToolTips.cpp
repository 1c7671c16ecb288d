#include "Features/Editor/Toolbar/Views/ToolTips.h"

#include <QTextDocument>
#include <QWidget>

namespace mossleaf {

void ToolTips::setToolTip(QWidget *widget, const QString &text)
{
    // Qt guesses rich text in tooltips; plain text wrapped this way is never read as markup.
    const QString toolTip = Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
    if (widget->toolTip() != toolTip)
        widget->setToolTip(toolTip);
}

void ToolTips::setLabel(QWidget *widget, const QString &text)
{
    setToolTip(widget, text);
    widget->setAccessibleName(text);
}

} // namespace mossleaf
