#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace mossleaf {

// A bundled symbol drawn in one colour at the given logical size.
QPixmap symbolPixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio);

} // namespace mossleaf
