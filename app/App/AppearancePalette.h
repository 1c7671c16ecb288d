#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

namespace mossleaf {

// The main window's own light and dark palettes; the tint becomes the highlight, and without
// one the desktop's highlight stays.
QPalette appearancePalette(bool isDark, const std::optional<QColor> &tint);

} // namespace mossleaf
