/*
 * Text helpers shared by the toolbar. trimSpaces strips tabs and space separators from both ends
 * of a view without copying, and parseInteger reads a signed integer only after checking that
 * every character after the sign is an ASCII digit.
 */
#include "Features/Editor/Toolbar/ToolbarText.h"

#include <algorithm>

namespace mossleaf {

namespace {

bool isSpace(QChar character)
{
    // Line breaks are not in the Separator_Space category, so they stay, while U+00A0 and U+3000
    // are in it and are removed.
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

bool isAsciiDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

} // namespace

QStringView ToolbarText::trimSpaces(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

std::optional<qint64> ToolbarText::parseInteger(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative || text.startsWith(u'+') ? text.sliced(1) : text;
    // This rejects empty text and a lone sign, as well as inner spaces, a second sign or any
    // non-ASCII digit.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
        return std::nullopt;
    bool ok = false;
    // Parsed with its sign, so the most negative value stays in range.
    const qint64 value = negative ? text.toLongLong(&ok) : digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace mossleaf
