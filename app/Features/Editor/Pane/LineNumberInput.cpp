/*
 * Parses the go-to-line text by trimming tabs and space separators, requiring an optional sign
 * followed only by ASCII digits, and leaving the range check to toLongLong.
 */
#include "Features/Editor/Pane/LineNumberInput.h"

namespace mossleaf {
namespace {

bool isBlank(QChar c)
{
    // Line breaks are not in Separator_Space, so they are not trimmed and make the input invalid.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

std::optional<qint64> LineNumberInput::parse(const QString &input)
{
    qsizetype begin = 0;
    qsizetype end = input.size();
    while (begin < end && isBlank(input[begin]))
        ++begin;
    while (end > begin && isBlank(input[end - 1]))
        --end;
    const QStringView number = QStringView(input).sliced(begin, end - begin);
    const qsizetype digitsFrom =
        (!number.isEmpty() && (number[0] == QLatin1Char('+') || number[0] == QLatin1Char('-'))) ? 1
                                                                                                : 0;
    // An empty input or a lone sign has no digits.
    if (number.size() == digitsFrom)
        return std::nullopt;
    // Only ASCII 0 to 9 pass, so other digit forms never reach the conversion.
    for (const QChar c : number.sliced(digitsFrom)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    // A value beyond 64 bits, such as 9223372036854775808, fails the conversion and yields
    // nullopt.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace mossleaf
