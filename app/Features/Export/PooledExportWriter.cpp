#include "Features/Export/PooledExportWriter.h"

#include <QtConcurrent/QtConcurrentRun>

namespace mossleaf {

PooledExportWriter::PooledExportWriter(Work work) : m_work(std::move(work)) {}

QFuture<ExportOutput> PooledExportWriter::write(const ExportInput &input) const
{
    return QtConcurrent::run([work = m_work, input] { return work(input); });
}

} // namespace mossleaf
