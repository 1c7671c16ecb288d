/*
 * Names the three margin choices, mapping them both ways to stable strings, to fixed labels that
 * are not translated, and to sizes in points.
 */
#include "Features/Export/ExportMargins.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// Three entries, one per enum case, matched exactly.
constexpr RawStringTable<ExportMargins, 3> table({{
    {ExportMargins::narrow, u"narrow"},
    {ExportMargins::normal, u"normal"},
    {ExportMargins::wide, u"wide"},
}});

} // namespace

QString toString(ExportMargins value)
{
    return table.toString(value);
}

std::optional<ExportMargins> exportMarginsFromString(QStringView text)
{
    return table.fromString(text);
}

QList<ExportMargins> allExportMargins()
{
    return table.allCases();
}

QString displayName(ExportMargins margins)
{
    switch (margins) {
    case ExportMargins::narrow:
        return QStringLiteral("좁게 (0.5\")");
    case ExportMargins::normal:
        return QStringLiteral("보통 (1\")");
    case ExportMargins::wide:
        return QStringLiteral("넓게 (1.5\")");
    }
    Q_UNREACHABLE();
}

// 72 points per inch, so the values are 0.5, 1 and 1.5 inches, matching the display labels.
// ExportHTMLTemplate divides by 72 to write the CSS margin in inches.
double points(ExportMargins margins)
{
    switch (margins) {
    case ExportMargins::narrow:
        return 36;
    case ExportMargins::normal:
        return 72;
    case ExportMargins::wide:
        return 108;
    }
    Q_UNREACHABLE();
}

} // namespace mossleaf
