#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace mossleaf {

// Plain text laid out in at most a few lines, the last one cut with "…" when the text goes on.
class WrappedText
{
public:
    WrappedText() = delete;

    static void draw(QPainter *painter, const QRect &rect, const QString &text, const QFont &font,
                     int maximumLines, const QList<QTextLayout::FormatRange> &formats = {});
};

} // namespace mossleaf
