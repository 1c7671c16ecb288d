#pragma once

#include "Features/Export/ExportInput.h"
#include "Features/Export/ExportOutput.h"

#include <QFuture>

namespace mossleaf {

// One export format's writer behind the export use case.
class ExportWriter
{
public:
    virtual ~ExportWriter() = default;

    // Called on the GUI thread; returns at once and does its heavy work off it. A failure
    // reaches the future as the writer's own error.
    virtual QFuture<ExportOutput> write(const ExportInput &input) const = 0;
};

} // namespace mossleaf
