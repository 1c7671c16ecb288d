/*
 * Loads the bundled SVG symbols from the resource folder, replaces currentColor with the requested
 * colour and renders each one into an icon at 16, 24, 32 and 48 pixels. icon() maps unlisted names
 * to "folder" and keeps each rendered name and colour pair in a function-local cache for later
 * calls.
 */
#include "Features/Sidebar/Views/SidebarIcons.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QSvgRenderer>

namespace mossleaf {

namespace {

const QString iconFolder = QStringLiteral(":/sidebar-icons/");

// Only listed names reach a resource path, whatever a folder record holds.
const QSet<QString> &bundledNames()
{
    // Listed once, on first use; chopped(4) strips the ".svg" suffix to get the symbol name.
    static const QSet<QString> names = [] {
        QSet<QString> result;
        for (const QString &file : QDir(iconFolder).entryList({QStringLiteral("*.svg")}))
            result.insert(file.chopped(4));
        return result;
    }();
    return names;
}

QIcon render(const QString &name, const QColor &color)
{
    QFile file(iconFolder + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    // HexRgb writes #RRGGBB, so the colour's alpha does not reach the SVG.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // The renderer scales the whole SVG to the pixmap's size.
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon SidebarIcons::icon(const QString &symbolName, const QColor &color)
{
    // A rebuild of thousands of folder rows draws each symbol once per colour.
    static QHash<QString, QIcon> cache;
    const QString name =
        bundledNames().contains(symbolName) ? symbolName : QStringLiteral("folder");
    // The key uses HexArgb, so colours that differ only in alpha are rendered and stored
    // separately.
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb);
    auto found = cache.constFind(key);
    if (found == cache.constEnd())
        found = cache.insert(key, render(name, color));
    return *found;
}

} // namespace mossleaf
