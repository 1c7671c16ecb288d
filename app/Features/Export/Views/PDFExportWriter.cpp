/*
 * Adapts PDFExporter to the ExportWriter interface: page HTML, paper size and margin come from the
 * input and its options, and the PDF bytes become an ExportOutput.
 */
#include "Features/Export/Views/PDFExportWriter.h"

#include "Features/Export/ExportMargins.h"
#include "Features/Export/ExportPageSize.h"
#include "Features/Export/Views/PDFExporter.h"

namespace mossleaf {

PDFExportWriter::PDFExportWriter(std::optional<QString> resourceDirectory)
    : m_exporter(std::make_unique<PDFExporter>(std::move(resourceDirectory)))
{
}

PDFExportWriter::~PDFExportWriter() = default;

QFuture<ExportOutput> PDFExportWriter::write(const ExportInput &input) const
{
    // The synchronous continuation only wraps the bytes; an exception from the exporter skips it
    // and reaches the caller's future.
    return m_exporter
        ->exportPDF(input.pageHTML, pointSize(input.options.pageSize),
                    points(input.options.margins))
        .then(QtFuture::Launch::Sync, [](const QByteArray &pdf) { return ExportOutput(pdf); });
}

} // namespace mossleaf
