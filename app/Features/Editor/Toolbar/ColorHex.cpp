/*
 * Converts between QColor and hex strings for toolbar color fields. hexString and
 * hexStringWithAlpha write uppercase #RRGGBB or #RRGGBBAA. color reads 6 or 8 hex digits, with or
 * without a leading #. normalizedHex turns a CSS value written as #rgb, #rrggbb or an rgb function
 * into uppercase #RRGGBB. isLightColor sorts colors by weighted brightness.
 */
#include "Features/Editor/Toolbar/ColorHex.h"

#include "Features/Editor/Toolbar/ToolbarText.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

int component(float value)
{
    // Scales a 0 to 1 channel to 0 to 255, e.g. 0.5 gives 127.5, which rounds to 128.
    return int(std::lround(double(value) * 255.0));
}

QString hexByte(qint64 value)
{
    // Pads to two uppercase digits, e.g. 10 becomes "a", then "A", then "0A"; values above 255
    // give more digits.
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

std::optional<QString> fromRgbFunction(QStringView text)
{
    const qsizetype open = text.indexOf(u'(');
    QStringView inside;
    // Without "(" nothing is read, so fewer than three values come back and the result is nothing.
    if (open >= 0) {
        inside = text.sliced(open + 1);
        const qsizetype close = inside.indexOf(u')');
        if (close >= 0)
            inside = inside.first(close);
    }
    QList<qint64> values;
    // Only the first three values are used and pieces that do not parse are skipped, e.g.
    // "rgb(255, 0, 10)" gives "#FF000A".
    for (const QStringView piece : inside.split(u',', Qt::SkipEmptyParts)) {
        if (const std::optional<qint64> value =
                ToolbarText::parseInteger(ToolbarText::trimSpaces(piece)))
            values.append(*value);
    }
    if (values.size() < 3)
        return std::nullopt;
    // A negative component is written as 0, the value the page draws for it; larger values
    // are written as they are.
    QString hex = QStringLiteral("#");
    for (qsizetype index = 0; index < 3; ++index)
        hex += hexByte(std::max<qint64>(values[index], 0));
    return hex;
}

bool isHexDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar character) {
        return (character >= u'0' && character <= u'9') ||
               (character >= u'a' && character <= u'f') || (character >= u'A' && character <= u'F');
    });
}

} // namespace

QString ColorHex::hexString(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QStringLiteral("#%1%2%3").arg(hexByte(component(rgb.redF())),
                                         hexByte(component(rgb.greenF())),
                                         hexByte(component(rgb.blueF())));
}

QString ColorHex::hexStringWithAlpha(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return hexString(rgb) + hexByte(component(rgb.alphaF()));
}

std::optional<QColor> ColorHex::color(const QString &hex)
{
    QStringView text = QStringView(hex).trimmed();
    if (text.startsWith(u'#'))
        text = text.sliced(1);
    // Only exactly 6 or 8 plain hex digits pass, so toUInt below reads nothing else.
    if ((text.size() != 6 && text.size() != 8) || !isHexDigits(text))
        return std::nullopt;
    const quint32 value = text.toUInt(nullptr, 16);
    // Eight digits are read as RRGGBBAA, e.g. "FF000080" gives red with alpha 0x80.
    if (text.size() == 8)
        return QColor(int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF),
                      int(value & 0xFF));
    return QColor(int(value >> 16), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QString> ColorHex::normalizedHex(const std::optional<QString> &css)
{
    if (!css)
        return std::nullopt;
    // Lowercased so the checks below match "RGB(" and "#ABC" too.
    const QString text = ToolbarText::trimSpaces(*css).toString().toLower();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(u"rgb"))
        return fromRgbFunction(text);
    if (!text.startsWith(u'#'))
        return std::nullopt;
    QString digits = text.sliced(1);
    // Shorthand doubles each digit: "#abc" becomes "aabbcc", then "#AABBCC".
    if (digits.size() == 3) {
        QString doubled;
        for (const QChar digit : std::as_const(digits))
            doubled += QString(2, digit);
        digits = doubled;
    }
    if (digits.size() != 6 || !isHexDigits(digits))
        return std::nullopt;
    return u'#' + digits.toUpper();
}

bool ColorHex::isLightColor(const QString &hex)
{
    // A string that does not parse counts as mid gray, which scores about 0.50 and so is not
    // light.
    const QColor rgb = color(hex).value_or(QColor(128, 128, 128)).toRgb();
    // Example: #FFFF00 scores 0.299 + 0.587 = 0.886, which is above 0.6, so it is light.
    return 0.299 * rgb.redF() + 0.587 * rgb.greenF() + 0.114 * rgb.blueF() > 0.6;
}

} // namespace mossleaf
