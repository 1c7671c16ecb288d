/*
 * Draws text in up to a given number of lines, wrapping at word boundaries or anywhere, and turns
 * every kind of line break into one separator. The last allowed line ends with an ellipsis when
 * text remains. elideToLines does all the breaking, and shownLines, the size hints and
 * heightForWidth all call it with the widget's font, so the layout height matches what is painted.
 * An accent can colour the first characters of the first line.
 */
#include "ElidedText.h"

#include "Foundation/Graphemes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace mossleaf {

namespace {

constexpr QChar ellipsis(0x2026);

// The longest start of the line that still fits with "…" after it, cut between characters.
QString withEllipsis(const QString &line, const QFontMetricsF &metrics, qreal width)
{
    // Cuts are tried only at the positions Graphemes::boundaries gives, and the loop stops at the
    // first prefix that no longer fits with the ellipsis.
    const QList<qsizetype> boundaries = Graphemes::boundaries(line);
    QString fitting;
    for (const qsizetype end : boundaries) {
        const QString candidate = line.left(end);
        if (metrics.horizontalAdvance(candidate + ellipsis) > width)
            break;
        fitting = candidate;
    }
    // If even the first cut overflows, the result is just the ellipsis.
    return fitting + ellipsis;
}

} // namespace

ElidedText::ElidedText(QString text, const QFont &font, WidgetStyle::Tone tone, int maximumLines,
                       QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_tone(tone), m_maximumLines(maximumLines)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width makes layouts ask heightForWidth, because the line count depends on the
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedText::setAccent(qsizetype length, const QColor &color)
{
    m_accentLength = length;
    m_accentColor = color;
    update();
}

QStringList ElidedText::shownLines() const
{
    return elideToLines(m_text, font(), width(), m_maximumLines);
}

QStringList ElidedText::elideToLines(const QString &text, const QFont &font, qreal width, int lines)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    QString laidOut = text;
    // CRLF is matched first so it becomes one separator instead of two; for example "a\nb\r\nc"
    // gives three lines.
    laidOut.replace(lineBreak, QString(QChar::LineSeparator));

    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qsizetype start = line.textStart();
        // On the last allowed line, layout stops and the rest of the text up to the next separator
        // becomes that line, with an ellipsis if it is too wide or text follows the separator; a
        // limit of 0 or less lays out every line.
        if (lines > 0 && result.size() == lines - 1) {
            QString rest = laidOut.mid(start);
            const qsizetype breakAt = rest.indexOf(QChar::LineSeparator);
            // A separator at the very end of the text is not a cut, so a trailing break adds no
            // ellipsis.
            const bool cut = breakAt >= 0 && breakAt + 1 < rest.size();
            rest = rest.left(breakAt >= 0 ? breakAt : rest.size());
            const QFontMetricsF metrics(font);
            result.append(cut || metrics.horizontalAdvance(rest) > width
                              ? withEllipsis(rest, metrics, width)
                              : rest);
            break;
        }
        QString shown = laidOut.mid(start, line.textLength());
        if (shown.endsWith(QChar::LineSeparator))
            shown.chop(1);
        result.append(shown);
    }
    layout.endLayout();
    return result;
}

QSize ElidedText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    // Laid out at unbounded width, so the hint is the widest line before any wrapping.
    for (const QString &line : elideToLines(m_text, font(), QWIDGETSIZE_MAX, m_maximumLines))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int hintWidth = int(std::ceil(widest));
    // The width is at least 1, so heightForWidth never lays out at zero width.
    return {hintWidth, heightForWidth(std::max(hintWidth, 1))};
}

QSize ElidedText::minimumSizeHint() const
{
    return {0, QFontMetrics(font()).height()};
}

int ElidedText::heightForWidth(int width) const
{
    const qsizetype count =
        std::max<qsizetype>(1, elideToLines(m_text, font(), width, m_maximumLines).size());
    return int(std::ceil(count * QFontMetricsF(font()).lineSpacing()));
}

void ElidedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const QColor color = WidgetStyle::color(m_tone, palette());
    qreal y = metrics.ascent();
    const QStringList lines = shownLines();
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        qreal x = 0;
        // Only the first line gets the accent; if that line is shorter than m_accentLength, the
        // whole line is accented.
        if (index == 0 && m_accentLength > 0) {
            const QString accent = line.left(m_accentLength);
            painter.setPen(m_accentColor);
            painter.drawText(QPointF(x, y), accent);
            x += metrics.horizontalAdvance(accent);
        }
        painter.setPen(color);
        painter.drawText(QPointF(x, y), line.mid(index == 0 ? m_accentLength : 0));
        y += metrics.lineSpacing();
    }
}

} // namespace mossleaf
