#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace mossleaf {

// The eight kinds of file a note can be exported to, in the order the export sheet lists them.
enum class ExportFormat { plainText, markdown, html, rtf, rtfd, pdf, docx, json };

QString toString(ExportFormat value);
// Exact match, letter case included; nullopt for any other text.
std::optional<ExportFormat> exportFormatFromString(QStringView text);
QList<ExportFormat> allExportFormats();

// The fixed name shown to the user, not translated.
QString displayName(ExportFormat format);
// Without the dot.
QString fileExtension(ExportFormat format);
// The MIME type of the exported file.
QString contentTypeIdentifier(ExportFormat format);
// The short name a failed export of this format is reported with ("DOCX", "PDF").
QString failureName(ExportFormat format);

} // namespace mossleaf
