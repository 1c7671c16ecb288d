/*
 * Serialises a QTextDocument into RTF in one pass over its frames, tables, blocks and fragments.
 * While the body is written, the fonts and colours it uses are gathered into tables and images are
 * saved as PNG. Because the body names fonts and colours by their table index, the header with
 * those tables is assembled only after the body is complete. The result and the PNG list are fixed
 * once the constructor returns.
 */
#include "Features/Export/RTFWriter.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

// Twips per CSS pixel (1/96 inch), and the width tables are spread over (6.25 inches).
constexpr double twipsPerPixel = 15.0;
constexpr int tableWidthTwips = 9000;
// A quarter inch: each indent level, and the gap between a list marker and its text.
constexpr int listIndentTwips = 360;
// Only the base of the relative size steps; a format with an explicit point or pixel size ignores
// it.
constexpr double defaultPointSize = 12.0;

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// Returns 7-bit RTF text for a run of UTF-16. Printable ASCII passes through, and RTF specials
// become control words.
QByteArray escaped(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        switch (unit) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\t':
            out += "\\tab ";
            break;
        case QChar::LineSeparator:
            out += "\\line ";
            break;
        case QChar::Nbsp:
            out += "\\~";
            break;
        default:
            if (unit >= 0x20 && unit < 0x7f)
                out += char(unit);
            else
                // Surrogates go out one UTF-16 unit each, which RTF readers join again.
                out += "\\u" + number(qint16(unit)) + '?';
        }
    }
    return out;
}

// Qt's HTML import gives headings and <big>/<small> as size steps; RTF needs points.
double pointSize(const QTextCharFormat &format)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize) &&
        format.intProperty(QTextFormat::FontPixelSize) > 0)
        return format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    static constexpr double steps[] = {0.7, 0.85, 1.0, 1.2, 1.5, 2.0, 2.4};
    // The adjustment is clamped to -2..4 and shifted into 0..6. Adjustment 2 picks 1.5, giving
    // 18pt, which is written later as \fs36.
    const int step = std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment), -2, 4);
    return defaultPointSize * steps[step + 2];
}

QByteArray listMarker(const QTextList &list, const QTextBlock &block)
{
    switch (list.format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        // Every bullet style is written as U+2022, since RTF has no circle or square bullet.
        return QByteArrayLiteral("\\u8226?");
    default:
        // Numbered styles use Qt's own item text, e.g. "3." for the third item.
        return escaped(list.itemText(block));
    }
}

QByteArray alignment(Qt::Alignment value)
{
    // Centre is checked first, so a value carrying several horizontal flags is written as centred.
    if (value & Qt::AlignHCenter)
        return "\\qc";
    if (value & Qt::AlignRight)
        return "\\qr";
    if (value & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

} // namespace

RTFWriter::RTFWriter(const QTextDocument &document) : m_document(document)
{
    // The default font is registered before anything else, so it gets index 0, which \deff0 names
    // as the default.
    fontIndex(document.defaultFont().family());
    writeFrame(document.rootFrame());

    m_rtf = QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (qsizetype index = 0; index < m_fonts.size(); ++index)
        m_rtf += "{\\f" + number(index) + "\\fnil " + escaped(m_fonts[index]) + ";}";
    // The colour table opens with an empty entry, the reader's default colour. This is why
    // colorIndex counts from 1.
    m_rtf += "}\n{\\colortbl;";
    for (const QRgb color : std::as_const(m_colors))
        m_rtf += "\\red" + number(qRed(color)) + "\\green" + number(qGreen(color)) + "\\blue" +
                 number(qBlue(color)) + ';';
    m_rtf += "}\n" + m_body + "}\n";
}

void RTFWriter::writeFrame(const QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            // Tables need row and cell markup; any other child frame is flattened into its
            // parent's paragraph sequence.
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table);
            else
                writeFrame(child);
        } else {
            writeBlock(it.currentBlock(), false, false);
        }
    }
}

void RTFWriter::writeTable(const QTextTable *table)
{
    const int columns = table->columns();
    // Columns share the fixed width evenly. With 4 columns each is 2250 twips, and the \cellx
    // right edges fall at 2250, 4500, 6750 and 9000.
    const int columnWidth = tableWidthTwips / std::max(columns, 1);
    for (int row = 0; row < table->rows(); ++row) {
        m_body += "\\trowd\\trgaph108";
        QList<QTextTableCell> cells;
        for (int column = 0; column < columns;) {
            const QTextTableCell cell = table->cellAt(row, column);
            // The column advances by the cell's span. A cell spanning two columns gets a single
            // \cellx at its far edge, so the cell count matches the \cellx count.
            column += std::max(cell.columnSpan(), 1);
            // A cell spanning rows is written in its first row; below it stays empty.
            if (cell.row() == row)
                cells.append(cell);
            else
                cells.append(QTextTableCell());
            m_body += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                      "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                      number(qint64(column) * columnWidth);
        }
        m_body += '\n';
        for (const QTextTableCell &cell : std::as_const(cells)) {
            if (!cell.isValid()) {
                // A placeholder keeps the row's cell count equal to its \cellx definitions.
                m_body += "\\pard\\intbl\\cell\n";
                continue;
            }
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                // Frames nested inside a cell are skipped; only its direct blocks are written.
                if (it.currentFrame())
                    continue;
                auto next = it;
                ++next;
                // Only the cell's final item closes the cell; earlier blocks end with \par.
                writeBlock(it.currentBlock(), true, next.atEnd());
            }
        }
        m_body += "\\row\n";
    }
}

void RTFWriter::writeBlock(const QTextBlock &block, bool inTable, bool endsCell)
{
    const QTextBlockFormat format = block.blockFormat();
    // \pard\plain resets both paragraph and character state, so nothing leaks in from the previous
    // block.
    m_body += "\\pard\\plain";
    if (inTable)
        m_body += "\\intbl";
    m_body += alignment(format.alignment());
    // Indent levels and the CSS left margin add up. Level 1 with a 10px margin gives 360 + 150 =
    // 510 twips.
    int indent =
        int(std::lround(format.indent() * listIndentTwips + format.leftMargin() * twipsPerPixel));
    if (const QTextList *list = block.textList()) {
        const int level = std::max(list->format().indent(), 1);
        // Inside a list, the list's own level replaces the block indent. Level 1 gives \li720, and
        // \fi-360 hangs the marker 360 twips left of the text.
        indent = level * listIndentTwips * 2;
        // Qt's disc, circle and square styles are -1 to -3; decimal and the other numbered styles
        // lie below -3.
        const bool bullet =
            list->format().style() < 0 && list->format().style() >= QTextListFormat::ListSquare;
        m_body += "\\fi-" + number(listIndentTwips) + "\\li" + number(indent);
        // \pntext carries the literal marker for readers that ignore the \pn destination; the \*
        // group lets readers that know \pn rebuild the list.
        m_body += "{\\pntext " + listMarker(*list, block) + "\\tab}";
        m_body += bullet ? QByteArrayLiteral("{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\u8226?}}")
                         : QByteArrayLiteral(
                               "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta.}}");
    } else if (indent > 0) {
        m_body += "\\li" + number(indent);
    }
    // The space ends the last control word before any text or group.
    m_body += ' ';

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat charFormat = fragment.charFormat();
        if (charFormat.isImageFormat()) {
            const QTextImageFormat imageFormat = charFormat.toImageFormat();
            // This goes through the document's resource lookup, so only images its loader accepted
            // arrive here.
            const QImage image =
                m_document.resource(QTextDocument::ImageResource, QUrl(imageFormat.name()))
                    .value<QImage>();
            // An image that was not embedded or could not be decoded is left out.
            if (!image.isNull())
                for (qsizetype count = 0; count < fragment.length(); ++count)
                    writeImage(image, imageFormat);
            continue;
        }
        // Each fragment is its own group, so its formatting ends with it.
        m_body += '{';
        writeCharFormat(charFormat);
        m_body += ' ' + escaped(fragment.text()) + '}';
    }
    m_body += endsCell ? "\\cell\n" : "\\par\n";
}

void RTFWriter::writeCharFormat(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        m_body += "\\f" + number(fontIndex(families.first()));
    // \fs is in half-points: 12pt gives \fs24 and 10.5pt gives \fs21.
    m_body += "\\fs" + number(std::lround(pointSize(format) * 2));
    // DemiBold (600) and heavier count as bold.
    if (format.fontWeight() >= QFont::DemiBold)
        m_body += "\\b";
    if (format.fontItalic())
        m_body += "\\i";
    if (format.fontUnderline())
        m_body += "\\ul";
    if (format.fontStrikeOut())
        m_body += "\\strike";
    // Colour is written only when a foreground brush was set, so default text keeps the reader's
    // colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush)
        m_body += "\\cf" + number(colorIndex(format.foreground().color().rgb()));
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        m_body += "\\super";
        break;
    case QTextCharFormat::AlignSubScript:
        m_body += "\\sub";
        break;
    default:
        break;
    }
}

void RTFWriter::writeImage(const QImage &image, const QTextCharFormat &format)
{
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is kept for pngImages and also embedded as hex in \pict, so both outputs show the
    // same picture.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    m_pngImages.append(png);

    const QTextImageFormat imageFormat = format.toImageFormat();
    // The displayed size comes from the format's pixel size, or else the image's own pixels. A
    // 200px width gives \picwgoal3000, while \picw keeps the true pixel width.
    const double width = imageFormat.width() > 0 ? imageFormat.width() : image.width();
    const double height = imageFormat.height() > 0 ? imageFormat.height() : image.height();
    m_body += "{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" + number(image.height()) +
              "\\picwgoal" + number(std::lround(width * twipsPerPixel)) + "\\pichgoal" +
              number(std::lround(height * twipsPerPixel)) + '\n' + png.toHex() + "}";
}

int RTFWriter::fontIndex(const QString &family)
{
    // Duplicate families share one entry; the returned index is the entry's position in \fonttbl.
    const qsizetype index = m_fonts.indexOf(family);
    if (index >= 0)
        return int(index);
    m_fonts.append(family);
    return int(m_fonts.size() - 1);
}

int RTFWriter::colorIndex(QRgb color)
{
    // Index 0 is the reader's default colour.
    const qsizetype index = m_colors.indexOf(color);
    // Positions are shifted by one past the empty default entry, so the first distinct colour
    // becomes \cf1.
    if (index >= 0)
        return int(index + 1);
    m_colors.append(color);
    return int(m_colors.size());
}

} // namespace mossleaf
