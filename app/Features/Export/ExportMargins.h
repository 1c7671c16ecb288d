#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace mossleaf {

// One margin for all four sides of a paged export.
enum class ExportMargins { narrow, normal, wide };

QString toString(ExportMargins value);
std::optional<ExportMargins> exportMarginsFromString(QStringView text);
QList<ExportMargins> allExportMargins();
// The word and the inches, as "보통 (1\")".
QString displayName(ExportMargins margins);
double points(ExportMargins margins);

} // namespace mossleaf
