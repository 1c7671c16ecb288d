#include "Foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace mossleaf {

qsizetype endOfGraphemes(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while ((position = finder.toNextBoundary()) != -1) {
        if (++seen == count)
            return position < text.size() ? position : -1;
    }
    return -1;
}

} // namespace mossleaf
