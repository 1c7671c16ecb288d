#include "Services/SearchSnippetBuilder.h"

#include "Foundation/Graphemes.h"

#include <QBrush>
#include <QColor>
#include <QGuiApplication>
#include <QList>
#include <QPalette>

#include <algorithm>

namespace mossleaf {

namespace {

constexpr QChar ellipsis(0x2026);

// One cluster compared without accents and letter case: the combining marks of its canonical
// decomposition are dropped and the rest recomposed, so Hangul stays whole syllables. ASCII and
// precomposed Hangul, most of what notes hold, have nothing to drop and skip the normalising.
void appendFolded(QStringView cluster, QString &folded)
{
    if (cluster.size() == 1) {
        const char16_t unit = cluster.front().unicode();
        if (unit < 0x80) {
            folded.append(QChar(unit).toLower());
            return;
        }
        if (unit >= 0xAC00 && unit <= 0xD7A3) {
            folded.append(QChar(unit));
            return;
        }
    }
    const QString decomposed = cluster.toString().normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            bare.append(character);
    }
    folded.append(bare.normalized(QString::NormalizationForm_C).toCaseFolded());
}

QString foldedText(const QString &text)
{
    QString folded;
    qsizetype start = 0;
    for (const qsizetype end : Graphemes::boundaries(text)) {
        appendFolded(QStringView(text).mid(start, end - start), folded);
        start = end;
    }
    return folded;
}

QString withBlanksForLineFeeds(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The text on one line, then cut: a blank splits "\r\n" into two characters, so the cut is
// counted after the line feeds are gone.
QString fallbackSnippet(const QString &text, int length)
{
    const QString line = withBlanksForLineFeeds(text);
    const qsizetype cut = Graphemes::endOf(line, length);
    return cut == -1 ? line : line.left(cut);
}

} // namespace

SearchSnippetBuilder::Snippet
SearchSnippetBuilder::highlightedSnippet(const QString &text, const QString &query, int radius)
{
    const QString needle = foldedText(query.trimmed());
    const qsizetype reach = std::max(radius, 0);
    if (needle.isEmpty())
        return {fallbackSnippet(text, fallbackLength), QString(), QString()};

    // Walks the text's clusters once, folding as it goes, and stops at the first folded
    // occurrence that begins and ends on cluster boundaries; the window's clusters after it
    // are only counted.
    QList<qsizetype> boundaries{0};
    QList<qsizetype> foldedStarts{0};
    QString folded;
    qsizetype firstCluster = -1;
    qsizetype endCluster = -1;
    for (const qsizetype end : Graphemes::boundaries(text)) {
        if (firstCluster >= 0) {
            boundaries.append(end);
            if (boundaries.size() - 1 >= endCluster + reach)
                break;
            continue;
        }
        appendFolded(QStringView(text).mid(boundaries.last(), end - boundaries.last()), folded);
        boundaries.append(end);
        foldedStarts.append(folded.size());
        if (folded.size() < needle.size() || !folded.endsWith(needle))
            continue;
        const auto start = std::lower_bound(foldedStarts.cbegin(), foldedStarts.cend(),
                                            folded.size() - needle.size());
        if (*start != folded.size() - needle.size())
            continue;
        firstCluster = start - foldedStarts.cbegin();
        endCluster = boundaries.size() - 1;
        if (reach == 0)
            break;
    }
    if (firstCluster < 0)
        return {fallbackSnippet(text, fallbackLength), QString(), QString()};

    const qsizetype windowStart = std::max<qsizetype>(0, firstCluster - reach);
    const qsizetype windowEnd = std::min<qsizetype>(boundaries.size() - 1, endCluster + reach);
    const qsizetype headFrom = boundaries.at(windowStart);
    const qsizetype matchFrom = boundaries.at(firstCluster);
    const qsizetype matchTo = boundaries.at(endCluster);
    const qsizetype tailTo = boundaries.at(windowEnd);

    Snippet snippet;
    snippet.head = withBlanksForLineFeeds(text.mid(headFrom, matchFrom - headFrom));
    if (windowStart > 0)
        snippet.head.prepend(ellipsis);
    snippet.match = text.mid(matchFrom, matchTo - matchFrom);
    snippet.tail = withBlanksForLineFeeds(text.mid(matchTo, tailTo - matchTo));
    if (tailTo < text.size())
        snippet.tail.append(ellipsis);
    return snippet;
}

QTextCharFormat SearchSnippetBuilder::highlightFormat()
{
    QTextCharFormat format;
    QColor yellow(255, 204, 0);
    yellow.setAlphaF(0.45f);
    format.setBackground(yellow);
    format.setForeground(QGuiApplication::palette().brush(QPalette::Text));
    return format;
}

} // namespace mossleaf
