#pragma once

#include "Features/Export/ExportMargins.h"
#include "Features/Export/ExportPageSize.h"
#include "Features/Export/ExportTheme.h"

#include <QString>

namespace mossleaf {

// The choices of one export; each writer reads the fields that concern it. Not stored.
struct ExportOptions
{
    bool includeTitle = true;
    bool includeDates = false;
    bool codeBlockLineNumbers = false;
    ExportTheme theme = ExportTheme::light;
    ExportPageSize pageSize = ExportPageSize::a4;
    ExportMargins margins = ExportMargins::normal;
    // The product-name footer.
    bool includeHeaderFooter = false;
    // Empty means none; never trimmed.
    QString author;
    QString codeFont = QStringLiteral("Menlo");
    bool showTableBorders = true;

    bool operator==(const ExportOptions &) const = default;
};

} // namespace mossleaf
