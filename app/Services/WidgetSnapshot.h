#pragma once

#include "Foundation/Date.h"
#include "Services/WidgetNoteSummary.h"

#include <QList>

namespace mossleaf {

// The whole snapshot file: the notes in the order the widget shows them.
struct WidgetSnapshot
{
    Date generatedAt;
    QList<WidgetNoteSummary> notes;

    bool operator==(const WidgetSnapshot &) const = default;
};

} // namespace mossleaf
