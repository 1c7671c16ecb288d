/*
 * Turns the selection state the page reports into the toolbar's menu titles, tooltips and mark
 * command names. Each function keeps no state and maps an absent value to a fixed fallback label.
 */
#include "Features/Editor/Toolbar/ToolbarLabels.h"

#include "Features/Editor/Toolbar/ToolbarText.h"

#include <QList>

namespace mossleaf {

namespace {

const QString fontFamilyFallback = QStringLiteral("글꼴");

bool isNameEdge(QChar character)
{
    return character == u' ' || character == u'"' || character == u'\'';
}

} // namespace

QString ToolbarLabels::headingMenuTitle(const std::optional<qint64> &headingLevel)
{
    if (!headingLevel)
        return QStringLiteral("본문");
    return QStringLiteral("제목 ") + QString::number(*headingLevel);
}

std::optional<qint64> ToolbarLabels::currentFontSize(const std::optional<QString> &fontSize)
{
    if (!fontSize)
        return std::nullopt;
    const QString &text = *fontSize;
    qsizetype end = 0;
    // Walks code points, joining surrogate pairs, and stops at the first one that is not a Unicode
    // number. For "22.5pt" it stops at the dot, with end 2.
    while (end < text.size()) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        const char32_t character =
            pair ? QChar::surrogateToUcs4(text[end], text[end + 1]) : text[end].unicode();
        if (!QChar::isNumber(character))
            break;
        end += pair ? 2 : 1;
    }
    // The run holds numerals of every script; only ASCII digits make a size.
    const QStringView run = QStringView(text).first(end);
    // parseInteger refuses an empty run and any run holding digits of another script, so "pt"
    // gives nothing. A run of ASCII digits beyond 64 bits fails its range check.
    return ToolbarText::parseInteger(run);
}

QString ToolbarLabels::fontSizeMenuTitle(const std::optional<QString> &fontSize)
{
    if (const std::optional<qint64> size = currentFontSize(fontSize))
        return QString::number(*size) + QStringLiteral("pt");
    return QStringLiteral("크기");
}

QString ToolbarLabels::fontFamilyDisplayName(const std::optional<QString> &fontFamily)
{
    if (!fontFamily || fontFamily->isEmpty())
        return fontFamilyFallback;
    // For example, "\"My Font\", serif" splits into "\"My Font\"" and " serif", and the first
    // piece then loses its quotes and spaces. Text made only of commas leaves no pieces, so the
    // whole text is used.
    const QList<QStringView> pieces = QStringView(*fontFamily).split(u',', Qt::SkipEmptyParts);
    QStringView name = pieces.isEmpty() ? QStringView(*fontFamily) : pieces.first();
    while (!name.isEmpty() && isNameEdge(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && isNameEdge(name.back()))
        name.chop(1);
    // A name made only of quotes and spaces falls back to the label.
    return name.isEmpty() ? fontFamilyFallback : name.toString();
}

QString ToolbarLabels::fontFamilyToolTip(const std::optional<QString> &fontFamily)
{
    return fontFamily ? *fontFamily : fontFamilyFallback;
}

QString ToolbarLabels::markCommand(const QString &markName)
{
    if (markName.isEmpty())
        return QStringLiteral("toggle");
    // Only the first UTF-16 unit is upper-cased, so "bold" gives "toggleBold".
    return QStringLiteral("toggle") + markName.first(1).toUpper() + markName.sliced(1);
}

} // namespace mossleaf
