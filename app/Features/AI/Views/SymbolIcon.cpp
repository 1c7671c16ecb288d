#include "Features/AI/Views/SymbolIcon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace mossleaf {

QPixmap symbolPixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/AI/icons/%1.svg").arg(name));
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Black marks become the colour; white cut-outs stay white.
    painter.setCompositionMode(QPainter::CompositionMode_Screen);
    painter.fillRect(QRectF(0, 0, size, size), color);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace mossleaf
