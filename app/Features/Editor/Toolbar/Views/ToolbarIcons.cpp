/*
 * Renders a bundled SVG symbol into a square pixmap, recolours every drawn pixel to one colour,
 * and caches the resulting icon by symbol, colour and size. Each icon holds a 1x and a 2x pixmap,
 * so a high-density screen can pick the sharper one.
 */
#include "Features/Editor/Toolbar/Views/ToolbarIcons.h"

#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(toolbarLog, "com.mossleaf.app.toolbar")

QPixmap tinted(const QString &symbolName, const QColor &color, int size, qreal ratio)
{
    // Rounding up keeps a fractional ratio from cropping the symbol; size 16 at ratio 2.0 gives 32
    // pixels.
    const int pixels = qCeil(size * ratio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/ToolbarIcons/%1.svg").arg(symbolName));
    // After this warning the pixmap is still returned transparent, so a missing symbol shows as
    // blank instead of failing.
    if (!renderer.isValid())
        qCWarning(toolbarLog) << "The toolbar symbol" << symbolName << "is missing";
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // SourceIn keeps the alpha of what the SVG drew and replaces its colour, so only the symbol's
    // shape takes the fill.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QIcon ToolbarIcons::icon(const QString &symbolName, const QColor &color, int size)
{
    // Never freed: pixmaps must not outlive the application object at exit.
    static auto *const made = new QHash<QString, QIcon>;
    // The colour enters the key as hex ARGB, so one colour at two alphas gets two entries; opaque
    // black at 16 gives "name/ff000000/16".
    const QString key =
        symbolName + u'/' + QString::number(color.rgba(), 16) + u'/' + QString::number(size);
    auto found = made->constFind(key);
    if (found != made->constEnd())
        return *found;
    QIcon icon;
    icon.addPixmap(tinted(symbolName, color, size, 1.0));
    icon.addPixmap(tinted(symbolName, color, size, 2.0));
    return *made->insert(key, icon);
}

} // namespace mossleaf
