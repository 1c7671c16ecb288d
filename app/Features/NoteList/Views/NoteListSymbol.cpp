/*
 * Renders named SVG symbols from the resources in a single colour. Each pixmap is cached by name,
 * pixel size and colour in a process-wide hash, and nothing here ever clears that hash.
 */
#include "Features/NoteList/Views/NoteListSymbol.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace mossleaf {

QPixmap NoteListSymbol::pixmap(const QString &name, int size, const QColor &color,
                               qreal devicePixelRatio)
{
    // Rows draw the same few symbols over and over.
    static QHash<QString, QPixmap> cache;
    // Example: size 16 at ratio 1.5 gives 24 pixels, so each ratio gets its own cache key.
    const int pixels = int(std::ceil(size * devicePixelRatio));
    const QString key = name + u'/' + QString::number(pixels) + u'/' + color.name(QColor::HexArgb);
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;

    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/NoteList/Symbols/%1.svg").arg(name)).render(&painter);
    // SourceIn keeps the symbol's alpha and replaces its colour with the fill colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, pixmap);
    return pixmap;
}

QIcon NoteListSymbol::icon(const QString &name, const QColor &color)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(pixmap(name, 16, color, ratio));
    return icon;
}

void NoteListSymbol::paint(QPainter *painter, const QRectF &rect, const QString &name,
                           const QColor &color)
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The rect's height sets the pixel size; an empty source rect draws the whole pixmap.
    painter->drawPixmap(rect, pixmap(name, int(std::ceil(rect.height())), color, ratio), QRectF());
}

} // namespace mossleaf
