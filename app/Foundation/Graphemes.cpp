#include "Foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace mossleaf {

namespace {

// U+1F1E6..U+1F1FF, each one surrogate pair.
bool isRegionalIndicatorAt(const QString &text, qsizetype position)
{
    return position + 1 < text.size() && text.at(position).unicode() == 0xD83C &&
           text.at(position + 1).unicode() >= 0xDDE6 && text.at(position + 1).unicode() <= 0xDDFF;
}

} // namespace

QList<qsizetype> Graphemes::boundaries(const QString &text)
{
    QList<qsizetype> found;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        found.append(end);

    // Inside a run of regional indicators a cluster ends after every second one counted from the
    // run's start; the boundaries at and after the run's ends stay as Qt found them.
    QList<qsizetype> result;
    result.reserve(found.size());
    qsizetype next = 0;
    for (qsizetype position = 0; position < text.size();) {
        if (!isRegionalIndicatorAt(text, position)) {
            ++position;
            continue;
        }
        qsizetype runEnd = position;
        while (isRegionalIndicatorAt(text, runEnd))
            runEnd += 2;
        while (next < found.size() && found.at(next) <= position)
            result.append(found.at(next++));
        while (next < found.size() && found.at(next) < runEnd)
            ++next;
        for (qsizetype pairEnd = position + 4; pairEnd < runEnd; pairEnd += 4)
            result.append(pairEnd);
        position = runEnd;
    }
    while (next < found.size())
        result.append(found.at(next++));
    return result;
}

qsizetype Graphemes::count(const QString &text)
{
    return boundaries(text).size();
}

qsizetype Graphemes::endOf(const QString &text, qsizetype count)
{
    const QList<qsizetype> ends = boundaries(text);
    if (count >= ends.size())
        return -1;
    return count <= 0 ? 0 : ends.at(count - 1);
}

} // namespace mossleaf
