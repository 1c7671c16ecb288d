/*
 * Writes a note as GitHub-flavoured Markdown by walking the editor document. exportNote puts the
 * optional title and dates first, renderBlock turns each block into lines, and renderInline gives
 * inline text, while code blocks and tables have their own writers. Each block ends with an empty
 * line, and the joined text keeps at most one blank line in a row. Code fences are one backtick
 * longer than any run inside, so the content cannot close them.
 */
#include "Features/Export/MarkdownExporter.h"

#include "Document/EditorDocument.h"
#include "Features/Export/DateFormatting.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

// Lets childrenOf return a reference for a node without content too; returning a temporary empty
// list would dangle.
const QList<EditorNode> noNodes;

const QList<EditorNode> &childrenOf(const EditorNode &node)
{
    return node.content ? *node.content : noNodes;
}

// The pointer points into the node's attributes and is valid only as long as the node.
const JSONValue *attribute(const EditorNode &node, const QString &key)
{
    if (!node.attrs)
        return nullptr;
    const auto found = node.attrs->constFind(key);
    return found == node.attrs->cend() ? nullptr : &*found;
}

// A value that is present but is not a string counts as missing.
std::optional<QString> stringAttribute(const EditorNode &node, const QString &key)
{
    const JSONValue *value = attribute(node, key);
    const QString *text = value ? value->string() : nullptr;
    return text ? std::optional<QString>(*text) : std::nullopt;
}

// A number that is not finite or does not fit a signed 64-bit integer is no value.
std::optional<qint64> intAttribute(const EditorNode &node, const QString &key)
{
    const JSONValue *value = attribute(node, key);
    const std::optional<double> number = value ? value->number() : std::nullopt;
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // Truncates toward zero, so 2.9 gives 2 and -1.5 gives -1. The bounds are -2^63 and 2^63, so
    // -2^63 itself is kept and the cast stays within range.
    const double whole = std::trunc(*number);
    if (whole >= 9223372036854775808.0 || whole < -9223372036854775808.0)
        return std::nullopt;
    return qint64(whole);
}

std::optional<bool> boolAttribute(const EditorNode &node, const QString &key)
{
    const JSONValue *value = attribute(node, key);
    return value ? value->boolean() : std::nullopt;
}

// The longest run of backticks in the text; with atLineStart only runs that open a line after
// at most three spaces, the runs a reader takes for a closing fence.
qsizetype longestBacktickRun(const QString &text, bool atLineStart)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    qsizetype lineStart = 0;
    // The loop runs up to i == size, so a run that ends the text is still judged. Example: take a
    // line of three backticks, then a line of four backticks indented by four spaces. With
    // atLineStart the result is 3, because the second run is too far in; without it the result is
    // 4.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool tick = i < text.size() && text.at(i) == QLatin1Char('`');
        if (tick) {
            ++run;
            continue;
        }
        if (run > 0) {
            const qsizetype start = i - run;
            const bool opensLine = start - lineStart <= 3 &&
                                   std::all_of(text.begin() + lineStart, text.begin() + start,
                                               [](QChar c) { return c == QLatin1Char(' '); });
            if (!atLineStart || opensLine)
                longest = std::max(longest, run);
            run = 0;
        }
        // The line start moves only after the run before the newline has been judged against the
        // old line.
        if (i < text.size() && text.at(i) == QLatin1Char('\n'))
            lineStart = i + 1;
    }
    return longest;
}

} // namespace

QString MarkdownExporter::exportNote(const QString &title, const EditorDocument &document,
                                     const std::optional<Note> &note, const ExportOptions &options)
{
    QStringList lines;
    // An empty title writes no heading, even when includeTitle is set.
    if (options.includeTitle && !title.isEmpty())
        lines << QStringLiteral("# ") + title << QString();
    // Dates need the note; without one they are left out whatever the option says.
    if (options.includeDates && note) {
        lines << QStringLiteral("_생성: ") + DateFormatting::format(note->createdAt) +
                     QStringLiteral(" · 수정: ") + DateFormatting::format(note->updatedAt) +
                     QLatin1Char('_')
              << QString();
    }
    for (const EditorNode &node : document.content)
        lines << renderBlock(node, options);
    static const QRegularExpression blankRuns(QStringLiteral("\n\n\n+"));
    // Every block ends with an empty line, so an empty paragraph between two others gives four
    // newlines in a row. The replacement cuts any run of three or more newlines back to one blank
    // line.
    return lines.join(QLatin1Char('\n')).replace(blankRuns, QStringLiteral("\n\n"));
}

QStringList MarkdownExporter::renderBlocks(const EditorNode &node, const ExportOptions &options)
{
    QStringList lines;
    for (const EditorNode &child : childrenOf(node))
        lines << renderBlock(child, options);
    return lines;
}

QStringList MarkdownExporter::renderBlock(const EditorNode &node, const ExportOptions &options)
{
    const QString &type = node.type;
    if (type == u"paragraph")
        return {inlineText(node), QString()};
    if (type == u"heading") {
        // A missing or non-numeric level gives 1, and the clamp turns 0 into 1 and 9 into 6.
        const qint64 level =
            std::clamp<qint64>(intAttribute(node, QStringLiteral("level")).value_or(1), 1, 6);
        return {QString(level, QLatin1Char('#')) + QLatin1Char(' ') + inlineText(node), QString()};
    }
    if (type == u"bulletList") {
        QStringList lines;
        for (const EditorNode &item : childrenOf(node))
            lines << renderListItem(item, QStringLiteral("- "), 2, options);
        return lines;
    }
    if (type == u"orderedList") {
        QStringList lines;
        // Numbers restart at 1 in every list. The continuation indent is the marker's width: 3 for
        // "9. " and 4 for "10. ".
        qsizetype number = 0;
        for (const EditorNode &item : childrenOf(node)) {
            const QString marker = QString::number(++number) + QStringLiteral(". ");
            lines << renderListItem(item, marker, marker.size(), options);
        }
        return lines;
    }
    if (type == u"taskList") {
        // Nested content is indented as in a bullet item: six spaces would make a following
        // list text of the item for a GFM reader.
        QStringList lines;
        for (const EditorNode &item : childrenOf(node)) {
            const bool checked = boolAttribute(item, QStringLiteral("checked")).value_or(false);
            lines << renderListItem(
                item, checked ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "), 2, options);
        }
        return lines;
    }
    if (type == u"blockquote") {
        QStringList lines;
        // An empty line becomes a bare ">" so the quote does not end there; a nested quote comes
        // out as "> > ".
        for (const QString &line : renderBlocks(node, options))
            lines << (line.isEmpty() ? QStringLiteral(">") : QStringLiteral("> ") + line);
        lines << QString();
        return lines;
    }
    if (type == u"codeBlock")
        return renderCodeBlock(node, options);
    if (type == u"horizontalRule")
        return {QStringLiteral("---"), QString()};
    if (type == u"details") {
        const EditorNode *summary = nullptr;
        const EditorNode *body = nullptr;
        // Only the first summary child and the first content child count; later ones are left out.
        for (const EditorNode &child : childrenOf(node)) {
            if (!summary && child.type == u"detailsSummary")
                summary = &child;
            if (!body && child.type == u"detailsContent")
                body = &child;
        }
        // The empty line after the summary ends the HTML block, so a Markdown reader parses the
        // body as Markdown.
        QStringList lines{QStringLiteral("<details>"),
                          QStringLiteral("<summary>") +
                              (summary ? inlineText(*summary) : QString()) +
                              QStringLiteral("</summary>"),
                          QString()};
        if (body)
            lines << renderBlocks(*body, options);
        lines << QStringLiteral("</details>") << QString();
        return lines;
    }
    // A table without rows or columns leaves only the empty line.
    if (type == u"table")
        return renderTable(node) << QString();
    if (type == u"image") {
        return {QStringLiteral("![") +
                    stringAttribute(node, QStringLiteral("alt")).value_or(QString()) +
                    QStringLiteral("](") +
                    stringAttribute(node, QStringLiteral("src")).value_or(QString()) +
                    QLatin1Char(')'),
                QString()};
    }
    if (type == u"fileAttachment") {
        return {QStringLiteral("📎 ") + stringAttribute(node, QStringLiteral("fileName"))
                                           .value_or(QStringLiteral("첨부파일")),
                QString()};
    }
    // Any other node is written as its text or, if it has no text, as its children's blocks.
    if (node.text)
        return {*node.text, QString()};
    return renderBlocks(node, options);
}

QStringList MarkdownExporter::renderListItem(const EditorNode &item, const QString &marker,
                                             qsizetype indent, const ExportOptions &options)
{
    const QStringList childLines = renderBlocks(item, options);
    // An item with no content keeps only its marker, such as "-" or "- [ ]".
    if (childLines.isEmpty())
        return {marker.trimmed()};
    QStringList lines{marker + childLines.first()};
    const QString padding(indent, QLatin1Char(' '));
    // The first line shares the marker's line. Later lines are indented to the text, and empty
    // ones are dropped, so a one-paragraph item gives just "- a" and a two-paragraph item gives "-
    // a" and "  b".
    for (qsizetype i = 1; i < childLines.size(); ++i) {
        if (!childLines.at(i).isEmpty())
            lines << padding + childLines.at(i);
    }
    return lines;
}

QString MarkdownExporter::inlineText(const EditorNode &node)
{
    QString text;
    for (const EditorNode &child : childrenOf(node))
        text += renderInline(child);
    return text;
}

QString MarkdownExporter::renderInline(const EditorNode &node)
{
    // Two trailing spaces before the newline make a Markdown hard line break.
    if (node.type == u"hardBreak")
        return QStringLiteral("  \n");
    if (!node.text)
        return inlineText(node);

    const QList<EditorMark> marks = node.marks.value_or(QList<EditorMark>());
    const auto has = [&marks](const char16_t *type) {
        return std::any_of(marks.cbegin(), marks.cend(),
                           [type](const EditorMark &mark) { return mark.type == type; });
    };
    QString text = *node.text;
    // Code text takes no other marks. The fence is one backtick longer than any run in the text,
    // and a space pads text that starts or ends with a backtick: "a`b" becomes "``a`b``" and "`x"
    // becomes "`` `x ``".
    if (has(u"code")) {
        const QString fence(longestBacktickRun(text, false) + 1, QLatin1Char('`'));
        const bool padded = text.startsWith(QLatin1Char('`')) || text.endsWith(QLatin1Char('`'));
        const QString pad = padded ? QStringLiteral(" ") : QString();
        return fence + pad + text + pad + fence;
    }
    // Marks wrap from the inside out: bold, then italic, then strike, so bold italic gives
    // "***x***". A link wraps all of them.
    if (has(u"bold"))
        text = QStringLiteral("**") + text + QStringLiteral("**");
    if (has(u"italic"))
        text = QLatin1Char('*') + text + QLatin1Char('*');
    if (has(u"strike"))
        text = QStringLiteral("~~") + text + QStringLiteral("~~");
    const auto link = std::find_if(marks.cbegin(), marks.cend(),
                                   [](const EditorMark &mark) { return mark.type == u"link"; });
    // A link without a string href leaves the text unlinked.
    if (link != marks.cend() && link->attrs) {
        const auto href = link->attrs->constFind(QStringLiteral("href"));
        if (href != link->attrs->cend() && href->string())
            text =
                QLatin1Char('[') + text + QStringLiteral("](") + *href->string() + QLatin1Char(')');
    }
    return text;
}

QString MarkdownExporter::numberedCodeLine(qsizetype index, const QString &line, qsizetype width)
{
    // The index is zero-based. With 12 lines the width is 2, so the first line reads " 1| "
    // followed by its code.
    return QString::number(index + 1).rightJustified(width, QLatin1Char(' ')) +
           QStringLiteral("| ") + line;
}

QStringList MarkdownExporter::renderCodeBlock(const EditorNode &node, const ExportOptions &options)
{
    QString code;
    // Only text children count; other inline nodes add nothing to the code.
    for (const EditorNode &child : childrenOf(node)) {
        if (child.text)
            code += *child.text;
    }
    // Empty code still splits into one empty line.
    QStringList lines = code.split(QLatin1Char('\n'));
    if (options.codeBlockLineNumbers) {
        const qsizetype width = QString::number(lines.size()).size();
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = numberedCodeLine(i, lines.at(i), width);
    }
    // Measured on the numbered lines, since those sit between the fences. A code line of three
    // backticks gives a four-backtick fence, and the fence is never shorter than three.
    const QString fence(
        std::max<qsizetype>(3, longestBacktickRun(lines.join(QLatin1Char('\n')), true) + 1),
        QLatin1Char('`'));
    return QStringList{fence +
                       stringAttribute(node, QStringLiteral("language")).value_or(QString())}
           << lines << fence << QString();
}

QStringList MarkdownExporter::renderTable(const EditorNode &table)
{
    const QList<EditorNode> &rows = childrenOf(table);
    if (rows.isEmpty())
        return {};
    QList<QStringList> cellTexts;
    for (const EditorNode &row : rows) {
        QStringList cells;
        for (const EditorNode &cell : childrenOf(row))
            cells << cellText(cell);
        cellTexts << cells;
    }
    // The first row sets the header and the number of separator columns; later rows are written
    // with however many cells they have.
    const qsizetype columns = cellTexts.first().size();
    if (columns == 0)
        return {};
    QStringList lines{tableRow(cellTexts.first())};
    lines << QLatin1Char('|') +
                 QStringList(columns, QStringLiteral(" --- ")).join(QLatin1Char('|')) +
                 QLatin1Char('|');
    for (qsizetype i = 1; i < cellTexts.size(); ++i)
        lines << tableRow(cellTexts.at(i));
    return lines;
}

QString MarkdownExporter::tableRow(const QStringList &cells)
{
    QStringList escaped;
    for (const QString &cell : cells)
        escaped << QString(cell).replace(QLatin1Char('|'), QStringLiteral("\\|"));
    return QStringLiteral("| ") + escaped.join(QStringLiteral(" | ")) + QStringLiteral(" |");
}

QString MarkdownExporter::cellText(const EditorNode &cell)
{
    QStringList texts;
    for (const EditorNode &block : childrenOf(cell))
        texts << inlineText(block);
    // A row is one line: a break inside a cell becomes a space, like two paragraphs of it.
    static const QRegularExpression lineBreaks(QStringLiteral(" *\n"));
    // A hard break loses its two spaces as well, so a, a hard break and b give "a b".
    return texts.join(QLatin1Char(' ')).replace(lineBreaks, QStringLiteral(" "));
}

} // namespace mossleaf
