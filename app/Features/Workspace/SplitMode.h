#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// The layout of the editor area: one pane, two side by side (the first on the left), or two
// stacked (the first on top). Exchanged as the raw string of its case.
enum class SplitMode { none, horizontal, vertical };

QString toString(SplitMode value);
// Exact match, letter case included; nullopt for any other text.
std::optional<SplitMode> splitModeFromString(QStringView text);
QList<SplitMode> allSplitModes();

// Two panes are shown.
bool isSplit(SplitMode value);
// The two panes are stacked.
bool isVertical(SplitMode value);

} // namespace mossleaf
