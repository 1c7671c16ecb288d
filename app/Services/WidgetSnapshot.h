#pragma once

#include "Services/WidgetNoteSummary.h"
#include "Storage/Date.h"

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
