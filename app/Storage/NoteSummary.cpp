#include "Storage/NoteSummary.h"

#include "Foundation/Graphemes.h"
#include "Storage/Note.h"

#include <QTextBoundaryFinder>

namespace mossleaf {

namespace {

qsizetype codePointCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

// Position after the first `count` code points, or the text's end.
qsizetype endOfCodePoints(const QString &text, qsizetype count)
{
    qsizetype position = 0;
    for (qsizetype seen = 0; seen < count && position < text.size(); ++seen) {
        const bool pair = text.at(position).isHighSurrogate() && position + 1 < text.size() &&
                          text.at(position + 1).isLowSurrogate();
        position += pair ? 2 : 1;
    }
    return position;
}

// Whether each of the first `count` code units is a cluster of its own, so cutting by code
// units cuts by user-perceived characters. Lists read thousands of previews, and most text is
// like this; anything that may join a neighbour takes the boundary finder.
bool isSimpleText(const QString &text, qsizetype count)
{
    for (qsizetype i = 0; i < count && i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort unit = c.unicode();
        if (unit < 0x0300) {
            if (unit == u'\r')
                return false;
            continue;
        }
        // Hangul syllables and CJK ideographs, most of Korean text, stand alone.
        if ((unit >= 0xAC00 && unit <= 0xD7A3) || (unit >= 0x4E00 && unit <= 0x9FFF))
            continue;
        if (c.isSurrogate() || (unit >= 0x1100 && unit <= 0x11FF) ||
            (unit >= 0xA960 && unit <= 0xA97F) || (unit >= 0xD7B0 && unit <= 0xD7FF) ||
            unit == 0x0E33 || unit == 0x0EB3 || unit == 0x0D4E || unit == 0xFF9E || unit == 0xFF9F)
            return false;
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace

NoteSummary NoteSummary::of(const Note &note)
{
    return {note.id,       note.folderID,  note.title,     note.kind,      note.isFavorite,
            note.isPinned, note.createdAt, note.updatedAt, note.deletedAt, note.previewText()};
}

QString NoteSummary::previewSourceOf(const QString &plainText)
{
    QString line = plainText;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line = line.trimmed();
    return line.left(endOfCodePoints(line, previewSourceLength + 1));
}

QString NoteSummary::displayTitle() const
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("제목 없음");
    return title;
}

std::optional<QString> NoteSummary::previewOfSourceHead(const QString &head)
{
    if (!isSimpleText(head, head.size()))
        return std::nullopt;
    if (head.size() <= previewLength)
        return head;
    return head.left(previewLength) + QChar(0x2026);
}

QString NoteSummary::previewOfSource(const QString &source)
{
    if (source.size() <= previewLength)
        return source;
    const qsizetype cut = isSimpleText(source, previewLength + 1)
                              ? previewLength
                              : Graphemes::endOf(source, previewLength);
    if (cut != -1)
        return source.left(cut) + QChar(0x2026);
    if (codePointCount(source) <= previewSourceLength)
        return source;
    // Fewer than 121 clusters in the kept code points: the last one may be cut, so it goes.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, source);
    finder.toEnd();
    return source.left(finder.toPreviousBoundary()) + QChar(0x2026);
}

} // namespace mossleaf
