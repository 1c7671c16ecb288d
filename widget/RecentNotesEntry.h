#pragma once

#include "Foundation/Date.h"
#include "Services/WidgetNoteSummary.h"

#include <QList>
#include <optional>

namespace mossleaf {

// What the widget shows at one moment. Absent notes (no snapshot could be read) and an empty list
// (the application wrote one without notes) are different notices.
struct RecentNotesEntry
{
    Date date;
    std::optional<QList<WidgetNoteSummary>> notes;

    bool operator==(const RecentNotesEntry &) const = default;
};

} // namespace mossleaf
