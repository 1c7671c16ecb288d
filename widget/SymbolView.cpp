/*
 * Draws a resource SVG in a square one line of its font high, tinted in the palette's highlight
 * colour. paintEvent renders the SVG into an image at the device pixel ratio. It then fills the
 * drawn pixels with the tint, keeping their alpha.
 */
#include "SymbolView.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace mossleaf {

SymbolView::SymbolView(const QString &name, const QFont &font, QWidget *parent)
    : QWidget(parent), m_name(name)
{
    setFont(font);
    // The size is fixed from the font given here; a later font change does not resize the symbol.
    setFixedSize(sizeHint());
}

QSize SymbolView::sizeHint() const
{
    const int side = QFontMetrics(font()).height();
    return {side, side};
}

void SymbolView::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // The pixel buffer is scaled by the ratio while painting uses logical sizes, so a 16×16 widget
    // at ratio 2 gets a 32×32 image.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter imagePainter(&image);
        QSvgRenderer renderer(QStringLiteral(":/symbols/%1.svg").arg(m_name));
        renderer.render(&imagePainter, QRectF(QPointF(0, 0), QSizeF(size())));
        // The symbol's shape, filled with the tint.
        imagePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn keeps each pixel's alpha from the symbol and takes its colour from the fill.
        imagePainter.fillRect(image.rect(), palette().color(QPalette::Highlight));
    }
    QPainter(this).drawImage(0, 0, image);
}

} // namespace mossleaf
