/*
 * Builds a plain-text export from lines joined with newlines: the title with an "=" underline and
 * a blank line, the creation and modification dates and a blank line, then the body. Each of the
 * first two parts appears only when its option is set and there is something to show.
 */
#include "Features/Export/PlainTextExporter.h"

#include "Features/Export/DateFormatting.h"

#include <QTextBoundaryFinder>

namespace mossleaf {

namespace {

constexpr qsizetype longestUnderline = 60;

// User-perceived characters, counted no further than the longest underline.
qsizetype underlineLength(const QString &title)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    qsizetype count = 0;
    // Each successful toNextBoundary step covers one grapheme cluster, so "e" plus a combining
    // accent counts once. An 80-character title stops at 60.
    while (count < longestUnderline && finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

QString PlainTextExporter::exportNote(const QString &title, const QString &body,
                                      const std::optional<Note> &note, const ExportOptions &options)
{
    QStringList lines;
    // An empty title writes no heading at all, not even a bare underline.
    if (options.includeTitle && !title.isEmpty())
        lines << title << QString(underlineLength(title), QLatin1Char('=')) << QString();
    if (options.includeDates && note) {
        lines << QStringLiteral("생성: ") + DateFormatting::format(note->createdAt)
              << QStringLiteral("수정: ") + DateFormatting::format(note->updatedAt) << QString();
    }
    // join adds no newline after the body, so the text ends exactly where the body ends.
    lines << body;
    return lines.join(QLatin1Char('\n'));
}

} // namespace mossleaf
