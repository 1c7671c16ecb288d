#pragma once

#include "Features/Editor/State/UnstoredEdits.h"

#include <QList>

namespace mossleaf {

// What SaveCoordinator::flushAll achieved: the edits it could not store, one entry per pane.
struct FlushReport
{
    QList<UnstoredEdits> unstored;

    bool allStored() const { return unstored.isEmpty(); }
};

} // namespace mossleaf
