/*
 * Maps each export format both ways to a stable identifier string through a RawStringTable. It
 * also maps each format to four fixed details through one switch that every accessor shares.
 * Callers must pass one of the eight named values, since the switch has no default and ends in
 * Q_UNREACHABLE.
 */
#include "Features/Export/ExportFormat.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// One entry per enum case, eight in all; the strings must match exactly, letter case included, to
// parse back.
constexpr RawStringTable<ExportFormat, 8> table({{
    {ExportFormat::plainText, u"plainText"},
    {ExportFormat::markdown, u"markdown"},
    {ExportFormat::html, u"html"},
    {ExportFormat::rtf, u"rtf"},
    {ExportFormat::rtfd, u"rtfd"},
    {ExportFormat::pdf, u"pdf"},
    {ExportFormat::docx, u"docx"},
    {ExportFormat::json, u"json"},
}});

// Four string literals with static storage. Only displayName may hold non-ASCII text; the other
// three are ASCII.
struct FormatDetails
{
    const char *displayName;
    const char *fileExtension;
    const char *contentType;
    const char *failureName;
};

// Has no default branch, so a new enum case left out here draws a compiler warning about the
// switch.
FormatDetails details(ExportFormat format)
{
    switch (format) {
    case ExportFormat::plainText:
        return {"Plain Text", "txt", "text/plain", "Plain Text"};
    case ExportFormat::markdown:
        return {"Markdown", "md", "text/markdown", "Markdown"};
    case ExportFormat::html:
        return {"HTML", "html", "text/html", "HTML"};
    case ExportFormat::rtf:
        return {"RTF", "rtf", "application/rtf", "RTF"};
    // The extension is what identifies this package type; the contentType here is not a registered
    // type.
    case ExportFormat::rtfd:
        // No MIME type exists for the package; reading it falls back on the extension.
        return {"RTFD", "rtfd", "application/x-rtfd", "RTFD"};
    case ExportFormat::pdf:
        return {"PDF", "pdf", "application/pdf", "PDF"};
    case ExportFormat::docx:
        return {"Word 문서 (DOCX)", "docx",
                "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "DOCX"};
    case ExportFormat::json:
        return {"Mossleaf JSON", "json", "application/json", "JSON"};
    }
    Q_UNREACHABLE();
}

} // namespace

QString toString(ExportFormat value)
{
    return table.toString(value);
}

std::optional<ExportFormat> exportFormatFromString(QStringView text)
{
    return table.fromString(text);
}

QList<ExportFormat> allExportFormats()
{
    return table.allCases();
}

QString displayName(ExportFormat format)
{
    // Decoded as UTF-8 because the DOCX display name has non-ASCII characters; Latin-1 would
    // garble it.
    return QString::fromUtf8(details(format).displayName);
}

QString fileExtension(ExportFormat format)
{
    return QString::fromLatin1(details(format).fileExtension);
}

QString contentTypeIdentifier(ExportFormat format)
{
    return QString::fromLatin1(details(format).contentType);
}

QString failureName(ExportFormat format)
{
    return QString::fromLatin1(details(format).failureName);
}

} // namespace mossleaf
