#pragma once

#include "Features/Export/ExportPackage.h"

#include <QByteArray>
#include <QString>

namespace mossleaf {

// Turns a finished HTML page into an RTF document or an RTFD package through the same text
// import, so both carry the same text and formatting. Only images given inline as data: URLs
// are embedded; relative, file: and remote references are never read. Needs a QGuiApplication.
class RTFExporter
{
public:
    RTFExporter() = delete;

    // Throws AppError::exportFailed("RTF") for text with a lone surrogate.
    static QByteArray rtfData(const QString &html);
    // "TXT.rtf", the same document as rtfData, and one PNG file per embedded image.
    static ExportPackage rtfdPackage(const QString &html);
};

} // namespace mossleaf
