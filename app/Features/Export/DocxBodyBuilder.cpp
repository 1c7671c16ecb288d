/*
 * Walks editor nodes recursively and emits WordprocessingML as strings. renderBlock dispatches on
 * the node type, and text nodes become runs whose properties come from their marks. Lists, task
 * lists, quotes, code blocks, tables and details each have their own renderer. While rendering,
 * the builder allocates a numbering instance for each new list and a relationship id for each
 * link. numberingXML and documentRelationshipsXML only include what the blocks rendered before
 * them allocated. Options fixed at construction choose the code font, code line numbers, table
 * borders, page size, margins and the closing product-name paragraph.
 */
#include "Features/Export/DocxBodyBuilder.h"

#include "Document/EditorNode.h"
#include "Features/Export/DocxTemplates.h"
#include "Features/Export/XML.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

// Shared empty lists let childrenOf and the mark loop return a reference when a node has no
// content or no marks.
const QList<EditorNode> noNodes;
const QList<EditorMark> noMarks;

const QList<EditorNode> &childrenOf(const EditorNode &node)
{
    return node.content ? *node.content : noNodes;
}

// Returns null when there are no attributes or the key is missing. The pointer refers into attrs
// and is only valid while attrs lives.
const JSONValue *attribute(const std::optional<JSONObject> &attrs, const QString &key)
{
    if (!attrs)
        return nullptr;
    const auto found = attrs->constFind(key);
    return found == attrs->cend() ? nullptr : &*found;
}

// A number past 2^53 no longer counts in whole steps and may not fit an integer at all.
std::optional<qint64> numberAttribute(const EditorNode &node, const QString &key)
{
    const JSONValue *value = attribute(node.attrs, key);
    const std::optional<double> number = value ? value->number() : std::nullopt;
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // Truncates toward zero, so a level of 2.9 reads as 2 and -0.5 reads as 0.
    const double whole = std::trunc(*number);
    if (std::fabs(whole) > 9007199254740992.0)
        return std::nullopt;
    return qint64(whole);
}

std::optional<bool> booleanAttribute(const EditorNode &node, const QString &key)
{
    const JSONValue *value = attribute(node.attrs, key);
    return value ? value->boolean() : std::nullopt;
}

std::optional<QString> textAttribute(const std::optional<JSONObject> &attrs, const QString &key)
{
    const JSONValue *value = attribute(attrs, key);
    const QString *text = value ? value->string() : nullptr;
    return text ? std::optional<QString>(*text) : std::nullopt;
}

// Every literal text run is escaped and keeps its spaces through xml:space="preserve".
QString plainRun(const QString &text)
{
    return QLatin1String("<w:r><w:t xml:space=\"preserve\">") + XML::escape(text) +
           QLatin1String("</w:t></w:r>");
}

// Only the w:ascii and w:hAnsi font slots are set.
QString fontsElement(const QString &family)
{
    const QString escaped = XML::escape(family);
    return QLatin1String("<w:rFonts w:ascii=\"") + escaped + QLatin1String("\" w:hAnsi=\"") +
           escaped + QLatin1String("\"/>");
}

QString fixedTextParagraph(const QString &text)
{
    return QLatin1String("<w:p>") + plainRun(text) + QLatin1String("</w:p>");
}

QString styledParagraph(const QString &style, const QString &text)
{
    return QLatin1String("<w:p><w:pPr><w:pStyle w:val=\"") + style + QLatin1String("\"/></w:pPr>") +
           plainRun(text) + QLatin1String("</w:p>");
}

// addNumbering and renderQuote recognise paragraphs by these exact spellings. A self-closing
// "<w:p/>" is not counted as a paragraph start.
const QLatin1String paragraphStart("<w:p>");
const QLatin1String propertiesStart("<w:pPr>");
const QLatin1String styleStart("<w:pStyle ");

// The numbering reference goes into the block's first paragraph, after its style (the order
// WordprocessingML requires).
QString addNumbering(QString block, qint64 numId, int level)
{
    const QString reference = QLatin1String("<w:numPr><w:ilvl w:val=\"") + QString::number(level) +
                              QLatin1String("\"/><w:numId w:val=\"") + QString::number(numId) +
                              QLatin1String("\"/></w:numPr>");
    // Only the first "<w:p>" gets the numbering reference. A block with no "<w:p>" at all is
    // returned unchanged.
    const qsizetype at = block.indexOf(paragraphStart);
    if (at < 0)
        return block;
    qsizetype insertAt = at + paragraphStart.size();
    // Without a pPr, a new one holding just the reference is opened. For example, "<w:p><w:r>"
    // becomes "<w:p><w:pPr><w:numPr>…</w:numPr></w:pPr><w:r>".
    if (!QStringView(block).sliced(insertAt).startsWith(propertiesStart)) {
        block.insert(insertAt, QString(propertiesStart + reference + QLatin1String("</w:pPr>")));
        return block;
    }
    insertAt += propertiesStart.size();
    // When pPr begins with a pStyle, the reference goes right after that element's "/>", so a
    // heading item keeps the pStyle-then-numPr order.
    if (QStringView(block).sliced(insertAt).startsWith(styleStart))
        insertAt = block.indexOf(QLatin1String("/>"), insertAt) + 2;
    block.insert(insertAt, reference);
    return block;
}

std::optional<QString> colourAttribute(const std::optional<JSONObject> &attrs, const QString &key)
{
    const std::optional<QString> text = textAttribute(attrs, key);
    return text ? DocxBodyBuilder::docxColor(*text) : std::nullopt;
}

} // namespace

DocxBodyBuilder::DocxBodyBuilder(ExportOptions options) : m_options(std::move(options)) {}

// The prefix, if any, becomes its own unformatted run placed before the content runs.
QString DocxBodyBuilder::paragraph(const QString &runs, const std::optional<QString> &prefix) const
{
    QString result = paragraphStart;
    if (prefix)
        result += plainRun(*prefix);
    return result + runs + QLatin1String("</w:p>");
}

QString DocxBodyBuilder::renderBlock(const EditorNode &node, const std::optional<QString> &prefix)
{
    const QString &type = node.type;
    if (type == u"paragraph")
        return paragraph(inlineRuns(node), prefix);
    if (type == u"heading") {
        // A missing or non-numeric level gives Heading1. Out-of-range values are clamped, so 0
        // gives Heading1 and 9 gives Heading6.
        const qint64 level =
            std::clamp<qint64>(numberAttribute(node, QStringLiteral("level")).value_or(1), 1, 6);
        QString result = QLatin1String("<w:p><w:pPr><w:pStyle w:val=\"Heading") +
                         QString::number(level) + QLatin1String("\"/></w:pPr>");
        if (prefix)
            result += plainRun(*prefix);
        return result + inlineRuns(node) + QLatin1String("</w:p>");
    }
    // Top-level lists start at level 0 with no enclosing instance, so each one allocates a fresh
    // numId.
    if (type == u"bulletList")
        return renderList(node, ListKind::bullet, std::nullopt, 0);
    if (type == u"orderedList")
        return renderList(node, ListKind::ordered, std::nullopt, 0);
    // Task lists use no numbering; each item draws its own checkbox glyph as a text prefix.
    if (type == u"taskList") {
        QString result;
        for (const EditorNode &item : childrenOf(node))
            result += renderTaskItem(item);
        return result;
    }
    if (type == u"blockquote")
        return renderQuote(node);
    if (type == u"codeBlock")
        return renderCodeBlock(node);
    if (type == u"horizontalRule")
        return QStringLiteral("<w:p><w:pPr><w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" "
                              "w:space=\"1\" w:color=\"999999\"/></w:pBdr></w:pPr></w:p>");
    if (type == u"table")
        return renderTable(node);
    if (type == u"details")
        return renderDetails(node);
    // Images and attachments become plain text paragraphs. They use the alt text or file name, or
    // a fixed label when that attribute is missing.
    if (type == u"image") {
        return fixedTextParagraph(
            QStringLiteral("[이미지: ") +
            textAttribute(node.attrs, QStringLiteral("alt")).value_or(QStringLiteral("이미지")) +
            QLatin1Char(']'));
    }
    if (type == u"fileAttachment") {
        return fixedTextParagraph(QStringLiteral("📎 ") +
                                  textAttribute(node.attrs, QStringLiteral("fileName"))
                                      .value_or(QStringLiteral("첨부파일")));
    }
    // For any other type, a text node becomes a plain paragraph and anything else renders its
    // children as blocks. An unknown node with neither text nor children renders nothing.
    if (node.text)
        return fixedTextParagraph(*node.text);
    QString result;
    for (const EditorNode &child : childrenOf(node))
        result += renderBlock(child);
    return result;
}

QString DocxBodyBuilder::inlineRuns(const EditorNode &node)
{
    QString result;
    for (const EditorNode &child : childrenOf(node))
        result += renderInline(child);
    return result;
}

QString DocxBodyBuilder::renderInline(const EditorNode &node)
{
    if (node.type == u"hardBreak")
        return QStringLiteral("<w:r><w:br/></w:r>");
    // A non-break node without text is treated as a container, and its children are rendered as
    // runs.
    if (!node.text)
        return inlineRuns(node);

    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool code = false;
    const EditorMark *textStyle = nullptr;
    const EditorMark *highlight = nullptr;
    const EditorMark *link = nullptr;
    // The boolean marks accumulate. For textStyle, highlight and link, only the first mark of each
    // type counts.
    for (const EditorMark &mark : node.marks ? *node.marks : noMarks) {
        const QString &type = mark.type;
        bold = bold || type == u"bold";
        italic = italic || type == u"italic";
        underline = underline || type == u"underline";
        strike = strike || type == u"strike";
        code = code || type == u"code";
        if (!textStyle && type == u"textStyle")
            textStyle = &mark;
        if (!highlight && type == u"highlight")
            highlight = &mark;
        if (!link && type == u"link")
            link = &mark;
    }

    QString properties;
    if (bold)
        properties += QLatin1String("<w:b/>");
    if (italic)
        properties += QLatin1String("<w:i/>");
    if (underline)
        properties += QLatin1String("<w:u w:val=\"single\"/>");
    if (strike)
        properties += QLatin1String("<w:strike/>");
    if (code)
        properties += fontsElement(m_options.codeFont);
    if (textStyle) {
        const std::optional<QString> colour =
            colourAttribute(textStyle->attrs, QStringLiteral("color"));
        if (colour)
            properties += QLatin1String("<w:color w:val=\"") + *colour + QLatin1String("\"/>");
        const std::optional<QString> sizeText =
            textAttribute(textStyle->attrs, QStringLiteral("fontSize"));
        // The size goes through halfPoints, so "16px" gives 24 half-points, which is 12 pt.
        const std::optional<int> size = sizeText ? halfPoints(*sizeText) : std::nullopt;
        if (size) {
            const QString value = QString::number(*size);
            properties += QLatin1String("<w:sz w:val=\"") + value +
                          QLatin1String("\"/><w:szCs w:val=\"") + value + QLatin1String("\"/>");
        }
        const std::optional<QString> family =
            textAttribute(textStyle->attrs, QStringLiteral("fontFamily"));
        if (family)
            properties += fontsElement(*family);
    }
    if (highlight) {
        const std::optional<QString> colour =
            colourAttribute(highlight->attrs, QStringLiteral("color"));
        // The highlight is written as run shading with the converted colour. An unreadable colour
        // adds no shading.
        if (colour) {
            properties += QLatin1String("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"") +
                          *colour + QLatin1String("\"/>");
        }
    }

    const QString text = XML::escape(*node.text);
    const std::optional<QString> href =
        link ? textAttribute(link->attrs, QStringLiteral("href")) : std::nullopt;
    // Only a link mark with an href becomes a hyperlink, and its relationship id is allocated at
    // this point. A link without an href falls back to a plain run. The Hyperlink character style
    // comes before the other properties.
    if (href) {
        return QLatin1String("<w:hyperlink r:id=\"") + addHyperlinkRelationship(*href) +
               QLatin1String("\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/>") + properties +
               QLatin1String("</w:rPr><w:t xml:space=\"preserve\">") + text +
               QLatin1String("</w:t></w:r></w:hyperlink>");
    }
    QString result = QLatin1String("<w:r>");
    // No empty rPr is written.
    if (!properties.isEmpty())
        result += QLatin1String("<w:rPr>") + properties + QLatin1String("</w:rPr>");
    return result + QLatin1String("<w:t xml:space=\"preserve\">") + text +
           QLatin1String("</w:t></w:r>");
}

qint64 DocxBodyBuilder::allocateNumId(ListKind kind)
{
    // numIds count up from 1 in allocation order. Bullet instances point at abstract definition 0
    // and ordered ones at 1.
    const qint64 numId = m_nextNumId++;
    m_numberingEntries.append({numId, kind == ListKind::bullet ? 0 : 1});
    m_numIdKinds.insert(numId, kind);
    return numId;
}

QString DocxBodyBuilder::renderList(const EditorNode &list, ListKind kind,
                                    std::optional<qint64> enclosingNumId, int level)
{
    // A nested list reuses the enclosing numId when the kinds match, and only its level differs. A
    // list of the other kind allocates a new instance.
    const qint64 numId = enclosingNumId && m_numIdKinds.value(*enclosingNumId) == kind
                             ? *enclosingNumId
                             : allocateNumId(kind);
    QString result;
    for (const EditorNode &item : childrenOf(list))
        result += renderListItem(item, numId, level);
    return result;
}

QString DocxBodyBuilder::renderListItem(const EditorNode &item, qint64 numId, int level)
{
    // Levels are capped at 8, the highest ilvl, so any deeper nesting shares level 8.
    const int effectiveLevel = std::min(level, 8);
    const QList<EditorNode> &children = childrenOf(item);
    // An empty item still yields an empty numbered paragraph, so its bullet or number appears.
    if (children.isEmpty())
        return addNumbering(QStringLiteral("<w:p></w:p>"), numId, effectiveLevel);
    // Only the first child carries the number. Nested lists go one level deeper, and any other
    // children are written as unnumbered blocks.
    QString result = addNumbering(renderBlock(children.first()), numId, effectiveLevel);
    for (qsizetype i = 1; i < children.size(); ++i) {
        const EditorNode &child = children.at(i);
        if (child.type == u"bulletList")
            result += renderList(child, ListKind::bullet, numId, effectiveLevel + 1);
        else if (child.type == u"orderedList")
            result += renderList(child, ListKind::ordered, numId, effectiveLevel + 1);
        else
            result += renderBlock(child);
    }
    return result;
}

QString DocxBodyBuilder::renderTaskItem(const EditorNode &item)
{
    // A missing or non-boolean "checked" counts as unchecked.
    const QString mark = booleanAttribute(item, QStringLiteral("checked")).value_or(false)
                             ? QStringLiteral("☑  ")
                             : QStringLiteral("☐  ");
    const QList<EditorNode> &children = childrenOf(item);
    if (children.isEmpty())
        return fixedTextParagraph(mark);
    // The checkbox is passed as the prefix, which only paragraphs and headings take. Later
    // children get a four-space prefix instead.
    QString result = renderBlock(children.first(), mark);
    for (qsizetype i = 1; i < children.size(); ++i)
        result += renderBlock(children.at(i), QStringLiteral("    "));
    return result;
}

QString DocxBodyBuilder::renderQuote(const EditorNode &quote)
{
    QString inner;
    for (const EditorNode &child : childrenOf(quote))
        inner += renderBlock(child);

    // Every paragraph gets the quote style unless it already names a style: a heading keeps
    // its own, a quote inside a quote has it already. Texts are escaped, so every "<w:p>"
    // found is markup.
    const QLatin1String quoteStyle("<w:pStyle w:val=\"Quote\"/>");
    QString result;
    result.reserve(inner.size() + inner.size() / 4);
    qsizetype copied = 0;
    // Copies inner up to and including each "<w:p>", then puts the quote style into that
    // paragraph's properties. For example, "<w:p><w:r>" becomes "<w:p><w:pPr><w:pStyle
    // w:val="Quote"/></w:pPr><w:r>", while a paragraph starting "<w:pPr><w:pStyle
    // w:val="Heading2"/>" keeps its style.
    for (qsizetype at = inner.indexOf(paragraphStart); at >= 0;
         at = inner.indexOf(paragraphStart, copied)) {
        const qsizetype afterStart = at + paragraphStart.size();
        result += QStringView(inner).sliced(copied, afterStart - copied);
        copied = afterStart;
        const QStringView rest = QStringView(inner).sliced(afterStart);
        if (!rest.startsWith(propertiesStart)) {
            result += propertiesStart + quoteStyle + QLatin1String("</w:pPr>");
            continue;
        }
        result += propertiesStart;
        // Moving copied past "<w:pPr>" means the tag is not copied twice and the next search
        // starts after this paragraph.
        copied += propertiesStart.size();
        if (!rest.sliced(propertiesStart.size()).startsWith(styleStart))
            result += quoteStyle;
    }
    // The tail after the last paragraph start is copied unchanged; when no paragraph was found,
    // that is all of inner.
    result += QStringView(inner).sliced(copied);
    return result;
}

QString DocxBodyBuilder::renderDetails(const EditorNode &details)
{
    const EditorNode *summary = nullptr;
    const EditorNode *body = nullptr;
    // Only the first summary and the first content child are used; any further ones are ignored.
    for (const EditorNode &child : childrenOf(details)) {
        if (!summary && child.type == u"detailsSummary")
            summary = &child;
        if (!body && child.type == u"detailsContent")
            body = &child;
    }
    // The summary paragraph is always written with the triangle prefix, even when there is no
    // summary. The content blocks follow with no indentation.
    QString result = paragraph(summary ? inlineRuns(*summary) : QString(), QStringLiteral("▸ "));
    if (body) {
        for (const EditorNode &child : childrenOf(*body))
            result += renderBlock(child);
    }
    return result;
}

QString DocxBodyBuilder::renderCodeBlock(const EditorNode &node) const
{
    QString code;
    for (const EditorNode &child : childrenOf(node)) {
        if (child.text)
            code += *child.text;
    }
    // Each newline starts a new entry, so code ending in a newline gets an empty last line. width
    // is the digit count of the line total; for example, 120 lines pad every number to 3
    // characters.
    const QStringList lines = code.split(QLatin1Char('\n'));
    const qsizetype width = QString::number(lines.size()).size();
    const QString runStart = QLatin1String("<w:r><w:rPr>") + fontsElement(m_options.codeFont) +
                             QLatin1String("<w:sz w:val=\"18\"/></w:rPr>");

    QString result = QStringLiteral(
        "<w:p><w:pPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"F5F5F5\"/></w:pPr>");
    result.reserve(code.size() + lines.size() * (runStart.size() + 48));
    // The whole block is one shaded paragraph. Every line after the first starts its run with a
    // line break instead of a new paragraph.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        result += runStart;
        if (i > 0)
            result += QLatin1String("<w:br/>");
        result += QLatin1String("<w:t xml:space=\"preserve\">");
        if (m_options.codeBlockLineNumbers) {
            result += QString::number(i + 1).rightJustified(width, QLatin1Char(' ')) +
                      QLatin1String("| ");
        }
        result += XML::escape(lines.at(i)) + QLatin1String("</w:t></w:r>");
    }
    return result + QLatin1String("</w:p>");
}

QString DocxBodyBuilder::renderTable(const EditorNode &table)
{
    // A row without cells is not valid WordprocessingML; it is left out.
    QList<const EditorNode *> rows;
    for (const EditorNode &row : childrenOf(table)) {
        if (!childrenOf(row).isEmpty())
            rows.append(&row);
    }
    if (rows.isEmpty())
        return QString();

    // The column count comes from the first kept row. The width is split evenly in whole twips;
    // for example, 9000 twips over 4 columns gives 2250 each.
    const qint64 columns = std::max<qint64>(1, childrenOf(*rows.first()).size());
    const qint64 tableWidth = contentWidthTwips();
    const QString columnWidth = QString::number(tableWidth / columns);

    QString borders;
    if (m_options.showTableBorders) {
        borders = QStringLiteral("<w:tblBorders>");
        for (const char *edge : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            borders += QLatin1String("\n  <w:") + QLatin1String(edge) +
                       QLatin1String(" w:val=\"single\" w:sz=\"4\" w:color=\"999999\"/>");
        }
        borders += QLatin1String("\n</w:tblBorders>");
    }

    QString result = QLatin1String("<w:tbl>\n  <w:tblPr><w:tblW w:w=\"") +
                     QString::number(tableWidth) + QLatin1String("\" w:type=\"dxa\"/>") + borders +
                     QLatin1String("</w:tblPr>\n  <w:tblGrid>");
    for (qint64 column = 0; column < columns; ++column)
        result += QLatin1String("<w:gridCol w:w=\"") + columnWidth + QLatin1String("\"/>");
    result += QLatin1String("</w:tblGrid>\n  ");
    for (const EditorNode *row : rows) {
        result += QLatin1String("<w:tr>");
        for (const EditorNode &cell : childrenOf(*row)) {
            result += QLatin1String("<w:tc><w:tcPr><w:tcW w:w=\"") + columnWidth +
                      QLatin1String("\" w:type=\"dxa\"/>");
            // Header cells get a fixed fill shading; ordinary cells get none.
            if (cell.type == u"tableHeader")
                result +=
                    QLatin1String("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"EFEFEF\"/>");
            result += QLatin1String("</w:tcPr>");
            QString content;
            for (const EditorNode &block : childrenOf(cell))
                content += renderBlock(block);
            // An empty cell gets an empty paragraph so that the cell still holds a block.
            result += content.isEmpty() ? QStringLiteral("<w:p/>") : content;
            result += QLatin1String("</w:tc>");
        }
        result += QLatin1String("</w:tr>");
    }
    // An empty paragraph always follows the table.
    return result + QLatin1String("\n</w:tbl>\n<w:p/>");
}

qint64 DocxBodyBuilder::contentWidthTwips() const
{
    // Twips are twentieths of a point. The page width minus the two side margins is multiplied by
    // 20; for example, a 612 pt page with 72 pt margins gives (612 − 144) × 20 = 9360.
    return qint64((pointSize(m_options.pageSize).width() - 2 * points(m_options.margins)) * 20);
}

QString DocxBodyBuilder::addHyperlinkRelationship(const QString &target)
{
    // Ids start at rId101 and rise by one per link, even for a repeated target, so each hyperlink
    // gets its own relationship.
    const QString id = QLatin1String("rId") + QString::number(m_nextRelIndex + 100);
    ++m_nextRelIndex;
    m_relationships.append({id, target});
    return id;
}

std::optional<QString> DocxBodyBuilder::docxColor(const QString &colour)
{
    static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})$"));
    static const QRegularExpression rgb(
        QStringLiteral("^rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)$"));
    // The three-digit form doubles each digit, so "#1aF" gives "11aaFF". Six digits are returned
    // as written, case included.
    if (const QRegularExpressionMatch match = hex.match(colour); match.hasMatch()) {
        const QString digits = match.captured(1);
        if (digits.size() == 6)
            return digits;
        QString doubled;
        for (const QChar digit : digits)
            doubled += QString(2, digit);
        return doubled;
    }
    // Each channel becomes two uppercase hex digits, so "rgb(255, 0, 10)" gives "FF000A". A single
    // channel over 255 makes the whole colour unreadable.
    if (const QRegularExpressionMatch match = rgb.match(colour); match.hasMatch()) {
        QString digits;
        for (int channel = 1; channel <= 3; ++channel) {
            const int value = match.captured(channel).toInt();
            if (value > 255)
                return std::nullopt;
            digits += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        }
        return digits;
    }
    return std::nullopt;
}

std::optional<int> DocxBodyBuilder::halfPoints(const QString &fontSize)
{
    // Reads the leading run of digits and dots, so "12.5px" reads 12.5. "abc" gives an empty
    // number, and "1.2.3" fails to parse; both give no size.
    qsizetype end = 0;
    while (end < fontSize.size() &&
           (fontSize.at(end).isNumber() || fontSize.at(end) == QLatin1Char('.')))
        ++end;
    bool ok = false;
    const double size = QStringView(fontSize).first(end).toDouble(&ok);
    // For example, 16 px × 0.75 = 12 pt = 24 half-points. A zero size is raised to 2, and 5000 px
    // (7500) is capped at 3276.
    if (!ok || !std::isfinite(size))
        return std::nullopt;
    // Word reads sizes from 1 to 1638 points.
    return int(std::clamp(std::round(size * 0.75 * 2), 2.0, 3276.0));
}

QString DocxBodyBuilder::titleParagraph(const QString &text)
{
    return styledParagraph(QStringLiteral("Title"), text);
}

QString DocxBodyBuilder::subtitleParagraph(const QString &text)
{
    return styledParagraph(QStringLiteral("Subtitle"), text);
}

QString DocxBodyBuilder::closingXML() const
{
    // Page size and margins are converted to twips as in contentWidthTwips, and the same margin is
    // set on all four sides.
    const QSizeF page = pointSize(m_options.pageSize);
    const QString margin = QString::number(qint64(points(m_options.margins) * 20));
    QString result;
    // The centred product-name paragraph, when enabled, comes before sectPr, which closes the
    // body.
    if (m_options.includeHeaderFooter) {
        result = QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t "
                                "xml:space=\"preserve\">Mossleaf</w:t></w:r></w:p>");
    }
    return result + QLatin1String("<w:sectPr><w:pgSz w:w=\"") +
           QString::number(qint64(page.width() * 20)) + QLatin1String("\" w:h=\"") +
           QString::number(qint64(page.height() * 20)) + QLatin1String("\"/><w:pgMar w:top=\"") +
           margin + QLatin1String("\" w:right=\"") + margin + QLatin1String("\" w:bottom=\"") +
           margin + QLatin1String("\" w:left=\"") + margin + QLatin1String("\"/></w:sectPr>");
}

// Holds only the lists that earlier renderBlock calls allocated, so call it after the whole body
// is rendered.
QString DocxBodyBuilder::numberingXML() const
{
    return DocxTemplates::numbering(m_numberingEntries);
}

QString DocxBodyBuilder::relationshipElement(const Relationship &relationship)
{
    // The target is escaped because it goes into an attribute. Ids are generated here and need no
    // escaping.
    return QLatin1String("<Relationship Id=\"") + relationship.id + QLatin1String("\" Type=\"") +
           DocxTemplates::hyperlinkRelationshipType + QLatin1String("\" Target=\"") +
           XML::escape(relationship.target) + QLatin1String("\" TargetMode=\"External\"/>");
}

QString DocxBodyBuilder::documentRelationshipsXML() const
{
    QString hyperlinks;
    // As with numbering, only links met by earlier renderBlock calls are included.
    for (const Relationship &relationship : m_relationships)
        hyperlinks += relationshipElement(relationship);
    return DocxTemplates::documentRelationships(hyperlinks);
}

} // namespace mossleaf
