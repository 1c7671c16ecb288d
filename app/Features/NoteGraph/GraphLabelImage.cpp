/*
 * Renders a title as white text on a transparent image at a fixed pixel density, drawing smaller
 * when the text would exceed the texture limit while keeping the quad's scene size.
 */
#include "Features/NoteGraph/GraphLabelImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mossleaf {

GraphLabelImage GraphLabelImage::render(const QString &title, bool bold, int maxTextureSize)
{
    // A blank or whitespace-only title becomes a fixed placeholder; any other title is drawn
    // untrimmed.
    const QString text = title.trimmed().isEmpty() ? QStringLiteral("제목 없음") : title;
    QFont font = QGuiApplication::font();
    // 3.6 units at 20 pixels per unit gives a 72 pixel font.
    font.setPixelSize(int(std::lround(fontSize * pixelsPerUnit)));
    font.setBold(bold);
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignLeft, text);
    const QSizeF fullSize(std::max<qreal>(bounds.width(), 1), std::max<qreal>(bounds.height(), 1));
    // With text 16384 pixels wide and a limit of 8192, shrink is 0.5: the image is 8192 pixels
    // wide while size stays 819.2 units.
    const qreal shrink = std::min<qreal>(
        {1.0, maxTextureSize / fullSize.width(), maxTextureSize / fullSize.height()});

    GraphLabelImage label;
    label.size = fullSize / pixelsPerUnit;
    label.image = QImage(std::max(1, int(std::ceil(fullSize.width() * shrink))),
                         std::max(1, int(std::ceil(fullSize.height() * shrink))),
                         QImage::Format_RGBA8888_Premultiplied);
    label.image.fill(Qt::transparent);
    QPainter painter(&label.image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawing still uses full-size coordinates; the scale fits them into the smaller image.
    painter.scale(shrink, shrink);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(), fullSize), Qt::AlignLeft, text);
    return label;
}

} // namespace mossleaf
