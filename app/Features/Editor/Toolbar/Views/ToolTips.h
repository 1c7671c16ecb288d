#pragma once

#include <QString>

class QWidget;

namespace mossleaf {

// Tooltips always shown as the plain text given, whatever it holds.
class ToolTips
{
public:
    ToolTips() = delete;

    static void setToolTip(QWidget *widget, const QString &text);
    // The same text as tooltip and accessible name.
    static void setLabel(QWidget *widget, const QString &text);
};

} // namespace mossleaf
