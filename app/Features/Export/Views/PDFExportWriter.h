#pragma once

#include "Features/Export/ExportWriter.h"

#include <QString>

#include <memory>
#include <optional>

namespace mossleaf {

class PDFExporter;

// The PDF writer of the export use case: prints the standalone page on the options' paper with
// their margin. Holds one PDFExporter, so exports after the first start warm.
class PDFExportWriter : public ExportWriter
{
public:
    explicit PDFExportWriter(std::optional<QString> resourceDirectory);
    ~PDFExportWriter() override;

    QFuture<ExportOutput> write(const ExportInput &input) const override;

private:
    std::unique_ptr<PDFExporter> m_exporter;
};

} // namespace mossleaf
