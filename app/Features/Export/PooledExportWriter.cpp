#include "Features/Export/PooledExportWriter.h"

#include <QException>
#include <QtConcurrent/QtConcurrentRun>

namespace mossleaf {

PooledExportWriter::PooledExportWriter(Work work) : m_work(std::move(work)) {}

QFuture<ExportOutput> PooledExportWriter::write(const ExportInput &input) const
{
    // QtConcurrent wraps an exception of another kind than QException; the caller gets the
    // writer's own error back.
    return QtConcurrent::run([work = m_work, input] { return work(input); })
        .onFailed([](const QUnhandledException &wrapped) -> ExportOutput {
            std::rethrow_exception(wrapped.exception());
        });
}

} // namespace mossleaf
