#pragma once

#include <QList>
#include <QString>

namespace mossleaf {

// User-perceived characters (extended grapheme clusters); every count and cut of characters in
// the tree goes through here. Qt 6.4's segmenter pairs regional indicators wrongly after an emoji
// ("😀🇰🇷" comes out as 😀 | 🇰 | 🇷): here a run of them always pairs from its start.
class Graphemes
{
public:
    // The end of each cluster in order, the last one the text's size; empty for an empty text.
    static QList<qsizetype> boundaries(const QString &text);
    static qsizetype count(const QString &text);
    // The position after the first `count` clusters, or -1 when the text has no more than that.
    static qsizetype endOf(const QString &text, qsizetype count);
};

} // namespace mossleaf
