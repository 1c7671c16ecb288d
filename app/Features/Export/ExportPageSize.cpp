/*
 * Maps each page size to its raw string and back through one constant table, and gives each its
 * menu name and its portrait size in points. Each switch covers every case, so the unreachable
 * marker after it is reached only by values outside the enum.
 */
#include "Features/Export/ExportPageSize.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<ExportPageSize, 3> table({{
    {ExportPageSize::a4, u"a4"},
    {ExportPageSize::letter, u"letter"},
    {ExportPageSize::legal, u"legal"},
}});

} // namespace

QString toString(ExportPageSize value)
{
    return table.toString(value);
}

std::optional<ExportPageSize> exportPageSizeFromString(QStringView text)
{
    return table.fromString(text);
}

QList<ExportPageSize> allExportPageSizes()
{
    return table.allCases();
}

QString displayName(ExportPageSize size)
{
    switch (size) {
    case ExportPageSize::a4:
        return QStringLiteral("A4");
    case ExportPageSize::letter:
        return QStringLiteral("US Letter");
    case ExportPageSize::legal:
        return QStringLiteral("US Legal");
    }
    Q_UNREACHABLE();
}

QSizeF pointSize(ExportPageSize size)
{
    switch (size) {
    case ExportPageSize::a4:
        return {595, 842};
    case ExportPageSize::letter:
        // Points at 72 per inch: US Letter is 8.5 by 11 inches, so 612 by 792, and Legal is 8.5 by
        // 14, so 612 by 1008.
        return {612, 792};
    case ExportPageSize::legal:
        return {612, 1008};
    }
    Q_UNREACHABLE();
}

} // namespace mossleaf
