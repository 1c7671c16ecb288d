#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

namespace mossleaf {

// The paper of paged exports, always portrait.
enum class ExportPageSize { a4, letter, legal };

QString toString(ExportPageSize value);
std::optional<ExportPageSize> exportPageSizeFromString(QStringView text);
QList<ExportPageSize> allExportPageSizes();
QString displayName(ExportPageSize size);
// Width by height in typographic points; A4 is the whole-number 595 by 842.
QSizeF pointSize(ExportPageSize size);

} // namespace mossleaf
