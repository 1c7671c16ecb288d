#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace mossleaf {

// The note list's symbols, drawn from its bundled SVGs in one colour.
class NoteListSymbol
{
public:
    NoteListSymbol() = delete;

    static QPixmap pixmap(const QString &name, int size, const QColor &color,
                          qreal devicePixelRatio = 1.0);
    static QIcon icon(const QString &name, const QColor &color);
    static void paint(QPainter *painter, const QRectF &rect, const QString &name,
                      const QColor &color);
};

} // namespace mossleaf
