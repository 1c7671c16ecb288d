/*
 * Renders a bundled SVG symbol tinted in one colour at a given size and pixel ratio, and keeps the
 * result in the process-wide QPixmapCache so that repeated paints reuse it.
 */
#include "Features/Workspace/Views/SymbolIcon.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(symbolLog, "com.mossleaf.app.workspace")

} // namespace

QPixmap SymbolIcon::pixmap(const QString &name, int side, const QColor &color,
                           qreal devicePixelRatio)
{
    // Every input that changes the pixels is part of the key, so a new palette colour or pixel
    // ratio gets its own entry.
    const QString cacheKey = QStringLiteral("mossleaf-symbol-%1-%2-%3-%4")
                                 .arg(name)
                                 .arg(side)
                                 .arg(color.rgba())
                                 .arg(devicePixelRatio);
    QPixmap result;
    if (QPixmapCache::find(cacheKey, &result))
        return result;

    // Rounded up: side 8 at ratio 1.5 gives 12 device pixels.
    const int pixels = int(std::ceil(side * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer renderer(QStringLiteral(":/Workspace/Icons/%1.svg").arg(name));
    // A missing symbol is only logged; the image is still tinted, cached and returned.
    if (!renderer.isValid())
        qCWarning(symbolLog) << "The bundled symbol is missing or unreadable:" << name;
    renderer.render(&painter);
    // The symbol's shape keeps its coverage and takes the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    // Makes the pixmap take up side device-independent pixels when drawn.
    image.setDevicePixelRatio(devicePixelRatio);
    result = QPixmap::fromImage(image);
    QPixmapCache::insert(cacheKey, result);
    return result;
}

} // namespace mossleaf
