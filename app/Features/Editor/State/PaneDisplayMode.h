#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// Whether an editor pane lets the user change the document or only shows it. Exchanged as the
// raw string of its case.
enum class PaneDisplayMode { edit, preview };

QString toString(PaneDisplayMode value);
// Exact match, letter case included; nullopt for any other text.
std::optional<PaneDisplayMode> paneDisplayModeFromString(QStringView text);
// The name of the mode in the pane header's two-way choice.
QString label(PaneDisplayMode value);

} // namespace mossleaf
