#pragma once

#include "Features/Export/ExportWriter.h"

#include <functional>

namespace mossleaf {

// A writer whose work is a pure function of its input, run on the global thread pool.
class PooledExportWriter : public ExportWriter
{
public:
    using Work = std::function<ExportOutput(const ExportInput &input)>;

    explicit PooledExportWriter(Work work);

    QFuture<ExportOutput> write(const ExportInput &input) const override;

private:
    Work m_work;
};

} // namespace mossleaf
