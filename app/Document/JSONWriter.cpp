/*
 * Writes JSON tokens as UTF-8 bytes straight into one growing buffer, with no whitespace between
 * them. Strings are escaped and encoded by hand, one UTF-16 unit at a time. Numbers go through
 * std::to_chars, and whole finite values take the integer path. The caller appends tokens in
 * order, including any punctuation through appendRaw, and then calls take() to get the bytes.
 */
#include "Document/JSONWriter.h"

#include "Document/JSONCodingError.h"

#include <charconv>
#include <cmath>

namespace mossleaf {

namespace {

// The letter written after a backslash for a unit with an escape of one letter, else 0.
char shortEscape(char16_t unit)
{
    switch (unit) {
    case u'"':
        return '"';
    case u'\\':
        return '\\';
    case u'/':
        return '/';
    case u'\b':
        return 'b';
    case u'\f':
        return 'f';
    case u'\n':
        return 'n';
    case u'\r':
        return 'r';
    case u'\t':
        return 't';
    default:
        return 0;
    }
}

} // namespace

JSONWriter::JSONWriter(qsizetype capacity)
{
    m_bytes.reserve(capacity);
}

void JSONWriter::appendRaw(std::string_view token)
{
    m_bytes.append(token.data(), qsizetype(token.size()));
}

void JSONWriter::appendString(QStringView text)
{
    // Worst case is six bytes per UTF-16 unit (\u001f); write through a pointer and trim after.
    const qsizetype start = m_bytes.size();
    // Reserves room for the two quotes plus the six-byte worst case per unit, so the raw pointer
    // below never runs past the end of the buffer.
    m_bytes.resize(start + 2 + 6 * text.size());
    char *out = m_bytes.data() + start;
    *out++ = '"';
    const char16_t *units = text.utf16();
    const qsizetype count = text.size();
    for (qsizetype index = 0; index < count; ++index) {
        const char16_t unit = units[index];
        if (unit < 0x80) {
            if (const char letter = shortEscape(unit)) {
                *out++ = '\\';
                *out++ = letter;
            } else if (unit < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                *out++ = '\\';
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = hex[unit >> 4];
                *out++ = hex[unit & 0xf];
            } else {
                *out++ = char(unit);
            }
            // ASCII units are done; anything from 0x80 up is encoded as UTF-8 below.
            continue;
        }
        char32_t codePoint = unit;
        if (QChar::isHighSurrogate(unit) && index + 1 < count &&
            QChar::isLowSurrogate(units[index + 1])) {
            // A valid pair is joined into one code point and the low unit is skipped. Two input
            // units then give four output bytes, within the six per unit that were reserved.
            codePoint = QChar::surrogateToUcs4(unit, units[++index]);
        } else if (QChar::isSurrogate(unit)) {
            // A lone surrogate has no UTF-8 form; it becomes the replacement character.
            codePoint = 0xfffd;
        }
        // Picks the byte count from the code point. U+00E9 gives the two bytes 0xC3 0xA9, and
        // U+1F600 from a surrogate pair gives four bytes starting with 0xF0.
        if (codePoint < 0x800) {
            *out++ = char(0xc0 | (codePoint >> 6));
            *out++ = char(0x80 | (codePoint & 0x3f));
        } else if (codePoint < 0x10000) {
            *out++ = char(0xe0 | (codePoint >> 12));
            *out++ = char(0x80 | ((codePoint >> 6) & 0x3f));
            *out++ = char(0x80 | (codePoint & 0x3f));
        } else {
            *out++ = char(0xf0 | (codePoint >> 18));
            *out++ = char(0x80 | ((codePoint >> 12) & 0x3f));
            *out++ = char(0x80 | ((codePoint >> 6) & 0x3f));
            *out++ = char(0x80 | (codePoint & 0x3f));
        }
    }
    *out++ = '"';
    // Trims the buffer to the bytes actually written. The pointer arithmetic stays valid because
    // nothing reallocated between the resize and here.
    m_bytes.resize(out - m_bytes.constData());
}

void JSONWriter::appendNumber(double number)
{
    if (!std::isfinite(number))
        throw JSONCodingError::invalidValue(QStringLiteral("Number is not finite"));
    // Whole values within the signed 64-bit range are written as integers, so 2.0 becomes 2.
    constexpr double limit = 9223372036854775808.0;
    // The upper bound is exclusive because 2^63 does not fit qint64, while -2^63 does. With this
    // test 1e2 is written as 100, and 0.5 goes through to_chars as 0.5.
    if (std::trunc(number) == number && number >= -limit && number < limit) {
        appendInteger(qint64(number));
        return;
    }
    char buffer[32];
    // std::to_chars without a precision gives the shortest text that reads back as the same
    // double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_bytes.append(buffer, result.ptr - buffer);
}

void JSONWriter::appendInteger(qint64 number)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    m_bytes.append(buffer, result.ptr - buffer);
}

void JSONWriter::appendBool(bool flag)
{
    appendRaw(flag ? "true" : "false");
}

void JSONWriter::appendNull()
{
    appendRaw("null");
}

QByteArray JSONWriter::take()
{
    // Hands the buffer out by move instead of copying it.
    return std::move(m_bytes);
}

} // namespace mossleaf
