#pragma once

#include "Foundation/Date.h"

#include <QString>
#include <QUuid>

namespace mossleaf {

// One note as the widget shows it.
struct WidgetNoteSummary
{
    QUuid id;
    // Never empty when written by the application.
    QString title;
    // One line of the body, at most 121 user-perceived characters; may be empty.
    QString preview;
    Date updatedAt;
    bool isFavorite = false;
    bool isPinned = false;

    bool operator==(const WidgetNoteSummary &) const = default;
};

} // namespace mossleaf
