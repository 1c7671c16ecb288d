/*
 * Renders a bundled SVG, found by name under the resource prefix, at device-pixel size, then
 * recolours each pixel toward the requested colour.
 */
#include "Features/AI/Views/SymbolIcon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace mossleaf {

QPixmap symbolPixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/AI/icons/%1.svg").arg(name));
    // The image is sized in device pixels: size 14 at ratio 2 gives 28×28. The pixmap then carries
    // the ratio, so it lays out as 14 logical pixels.
    QImage image(QSize(size, size) * devicePixelRatio, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    // Black marks take the colour and white cut-outs stay white, each keeping its coverage.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor::fromRgba(line[x]);
            if (pixel.alpha() == 0)
                continue;
            // Lightness 0 gives the colour and lightness 1 gives white. For example, a red
            // component of 0.2 at lightness 0.5 becomes 0.2 + 0.8 × 0.5 = 0.6. The format is not
            // premultiplied, so each scanline holds plain QRgb values.
            const qreal white = pixel.lightnessF();
            QColor tinted = QColor::fromRgbF(color.redF() + (1 - color.redF()) * white,
                                             color.greenF() + (1 - color.greenF()) * white,
                                             color.blueF() + (1 - color.blueF()) * white);
            tinted.setAlpha(pixel.alpha());
            line[x] = tinted.rgba();
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace mossleaf
