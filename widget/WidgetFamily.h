#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// The three sizes of the recent-notes widget, named on the command line and in the settings by
// the raw string of their case.
enum class WidgetFamily { small, medium, large };

QString toString(WidgetFamily value);
std::optional<WidgetFamily> widgetFamilyFromString(QStringView text);
QList<WidgetFamily> allWidgetFamilies();
// The window's logical size.
QSize windowSize(WidgetFamily family);
// The most notes the widget shows: one large note, or rows of a list.
int noteLimit(WidgetFamily family);

} // namespace mossleaf
