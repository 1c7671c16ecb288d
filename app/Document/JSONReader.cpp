/*
 * Decodes the whole UTF-8 input to UTF-16 once, then parses JSON by hand with a cursor,
 * m_position, over that buffer, throwing dataCorrupted with the offset at the first error. Callers
 * drive it as a pull parser: peek names the next token, beginObject/nextMember and
 * beginArray/nextElement walk containers, the read methods consume scalars, skipValue drops a
 * value of any depth, and finish requires only whitespace to remain. One m_atFirstEntry flag
 * serves every open container, so each entry's value must be consumed before the next entry is
 * asked for.
 */
#include "Document/JSONReader.h"

#include "Document/JSONCodingError.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <vector>

namespace mossleaf {

namespace {

// Only ASCII digits count; other Unicode digits are rejected as numbers.
bool isDigit(char16_t character)
{
    return character >= u'0' && character <= u'9';
}

int hexValue(char16_t character)
{
    if (character >= u'0' && character <= u'9')
        return character - u'0';
    if (character >= u'a' && character <= u'f')
        return character - u'a' + 10;
    if (character >= u'A' && character <= u'F')
        return character - u'A' + 10;
    // -1 marks a non-hex character so that readEscapedUnit can reject it.
    return -1;
}

// The character that a backslash and this letter stand for, or 0 when the pair is no escape of
// one letter.
char16_t shortEscape(char16_t letter)
{
    switch (letter) {
    case u'"':
    case u'\\':
    case u'/':
        return letter;
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    // 'u' also lands here, but scanString handles it before calling, so the 0 is never seen for
    // it.
    default:
        return 0;
    }
}

// from_chars reports both overflow and underflow as out of range. An underflow is a valid JSON
// number that is zero as a double; an overflow is infinite and refused. The decimal exponent of
// the first significant digit tells them apart.
bool underflows(const char *begin, const char *end)
{
    // Ends as the power of ten of the first nonzero digit: "123.4" gives 2 and "0.05" gives -2. A
    // leading minus sign is skipped.
    long long firstDigitExponent = 0;
    bool seenSignificant = false;
    bool inFraction = false;
    const char *cursor = begin;
    for (; cursor != end && *cursor != 'e' && *cursor != 'E'; ++cursor) {
        if (*cursor == '.') {
            inFraction = true;
        } else if (*cursor >= '0' && *cursor <= '9') {
            if (!seenSignificant && *cursor != '0') {
                seenSignificant = true;
                if (inFraction)
                    --firstDigitExponent;
            } else if (!seenSignificant && inFraction) {
                --firstDigitExponent;
            } else if (seenSignificant && !inFraction) {
                ++firstDigitExponent;
            }
        }
    }
    // A mantissa with no nonzero digit is zero whatever its exponent, so it counts as an
    // underflow.
    if (!seenSignificant)
        return true;
    long long exponent = 0;
    if (cursor != end) {
        ++cursor;
        bool negative = false;
        if (*cursor == '+' || *cursor == '-')
            negative = *cursor++ == '-';
        // Accumulation stops once the value reaches a billion, which keeps the long long from
        // overflowing on a very long exponent; only the sign of the sum below matters.
        for (; cursor != end && exponent < 1'000'000'000; ++cursor)
            exponent = exponent * 10 + (*cursor - '0');
        if (negative)
            exponent = -exponent;
    }
    // "1e-400" gives 0 + -400 < 0, an underflow read as zero; "1e400" gives 400, an overflow that
    // is refused.
    return firstDigitExponent + exponent < 0;
}

} // namespace

JSONReader::JSONReader(const QByteArray &utf8)
{
    // Stateless, so that a sequence cut off at the end of the bytes is an error rather than
    // state kept for input that never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is owned by m_text and never modified afterwards, so m_data, which points
    // into it, stays valid for the reader's life.
    m_text = decoder.decode(utf8);
    if (decoder.hasError())
        throw JSONCodingError::dataCorrupted(QStringLiteral("Invalid UTF-8"));
    m_data = reinterpret_cast<const char16_t *>(m_text.constData());
    m_size = m_text.size();
}

void JSONReader::fail(const char *what) const
{
    // The offset is a UTF-16 index into the decoded text, not a byte offset, e.g. "Unexpected
    // character at offset 5". fail never returns.
    throw JSONCodingError::dataCorrupted(QString::fromUtf8(what) + QStringLiteral(" at offset ") +
                                         QString::number(m_position));
}

void JSONReader::skipWhitespace()
{
    while (m_position < m_size) {
        const char16_t character = m_data[m_position];
        // Only the four JSON whitespace characters are skipped.
        if (character != u' ' && character != u'\n' && character != u'\r' && character != u'\t')
            return;
        ++m_position;
    }
}

// Classifies the next token by its first character without consuming it, so "tru" counts as a
// boolean and is rejected only when it is read.
JSONReader::Token JSONReader::peek()
{
    skipWhitespace();
    if (m_position >= m_size)
        fail("Unexpected end of data");
    switch (m_data[m_position]) {
    case u'{':
        return Token::object;
    case u'[':
        return Token::array;
    case u'"':
        return Token::string;
    case u't':
    case u'f':
        return Token::boolean;
    case u'n':
        return Token::null;
    default:
        if (m_data[m_position] == u'-' || isDigit(m_data[m_position]))
            return Token::number;
        // fail throws, so control never runs off the end of the switch.
        fail("Unexpected character");
    }
}

void JSONReader::expect(char16_t character)
{
    skipWhitespace();
    if (m_position >= m_size || m_data[m_position] != character)
        fail("Unexpected character");
    ++m_position;
}

void JSONReader::expectWord(QStringView word)
{
    // The length is checked first so that the view stays inside the buffer. Nothing after the word
    // is checked: "trueX" is rejected by whatever call comes next.
    if (m_size - m_position < word.size() ||
        QStringView(m_data + m_position, word.size()) != word) {
        fail("Unexpected character");
    }
    m_position += word.size();
}

void JSONReader::beginObject()
{
    if (peek() != Token::object)
        fail("Expected an object");
    // The cursor moves past "{"; peek has already skipped any whitespace.
    ++m_position;
    m_atFirstEntry = true;
}

bool JSONReader::nextMember(QString &key)
{
    // Precondition: beginObject was called, and the previous member's value has been fully
    // consumed.
    return advanceMember(&key);
}

bool JSONReader::advanceMember(QString *key)
{
    if (!nextEntry(u'}'))
        return false;
    skipWhitespace();
    // Keys must be quoted strings; an unquoted key fails here.
    if (m_position >= m_size || m_data[m_position] != u'"')
        fail("Expected a key");
    // A null key pointer, passed by skipValue, scans the key without building a string.
    scanString(key);
    expect(u':');
    return true;
}

void JSONReader::beginArray()
{
    if (peek() != Token::array)
        fail("Expected an array");
    ++m_position;
    m_atFirstEntry = true;
}

bool JSONReader::nextElement()
{
    return nextEntry(u']');
}

// For "[1,2]", the first call sees "1" and needs no comma, the second consumes the comma, and the
// third consumes "]" and returns false. In "[1,]" the caller's read of the value then fails on
// "]".
bool JSONReader::nextEntry(char16_t closing)
{
    skipWhitespace();
    if (m_position >= m_size)
        fail("Unexpected end of data");
    if (m_data[m_position] == closing) {
        ++m_position;
        // Clearing the flag on a close serves the enclosing container: after "[[1],2]" closes its
        // inner array, the outer nextElement must demand the comma before 2.
        m_atFirstEntry = false;
        return false;
    }
    if (!m_atFirstEntry)
        expect(u',');
    m_atFirstEntry = false;
    return true;
}

QString JSONReader::readString()
{
    if (peek() != Token::string)
        fail("Expected a string");
    QString text;
    scanString(&text);
    return text;
}

// Precondition: m_position is at the opening quote. The fast loop copies the span once when there
// is no escape; the first backslash switches to the slower loop, which builds the text unit by
// unit.
void JSONReader::scanString(QString *into)
{
    ++m_position;
    const qsizetype start = m_position;
    while (m_position < m_size) {
        const char16_t character = m_data[m_position];
        if (character == u'"') {
            if (into)
                *into =
                    QString(reinterpret_cast<const QChar *>(m_data + start), m_position - start);
            ++m_position;
            return;
        }
        if (character == u'\\')
            break;
        // Only characters below U+0020 are rejected; DEL and all others pass through.
        if (character < 0x20)
            fail("Unescaped control character in string");
        ++m_position;
    }
    if (m_position >= m_size)
        fail("Unterminated string");

    // The slow path starts with the span before the backslash, leaving the backslash unread at
    // m_position.
    QString text(reinterpret_cast<const QChar *>(m_data + start), m_position - start);
    while (true) {
        if (m_position >= m_size)
            fail("Unterminated string");
        char16_t character = m_data[m_position++];
        if (character == u'"')
            break;
        if (character < 0x20)
            fail("Unescaped control character in string");
        if (character != u'\\') {
            text.append(QChar(character));
            continue;
        }
        if (m_position >= m_size)
            fail("Unterminated string");
        const char16_t letter = m_data[m_position++];
        if (letter != u'u') {
            const char16_t unescaped = shortEscape(letter);
            if (!unescaped)
                fail("Invalid escape in string");
            text.append(QChar(unescaped));
            continue;
        }
        const char16_t unit = readEscapedUnit();
        // A lone surrogate has no UTF-8 form and could not be written back unchanged.
        if (QChar::isLowSurrogate(unit))
            fail("Unpaired surrogate in string");
        text.append(QChar(unit));
        if (QChar::isHighSurrogate(unit)) {
            if (m_size - m_position < 2 || m_data[m_position] != u'\\' ||
                m_data[m_position + 1] != u'u') {
                fail("Unpaired surrogate in string");
            }
            m_position += 2;
            const char16_t low = readEscapedUnit();
            if (!QChar::isLowSurrogate(low))
                fail("Unpaired surrogate in string");
            text.append(QChar(low));
        }
    }
    if (into)
        *into = std::move(text);
}

char16_t JSONReader::readEscapedUnit()
{
    // Fewer than four units left fails before reading, so the loop below never reads past the
    // buffer.
    if (m_size - m_position < 4)
        fail("Invalid unicode escape");
    char16_t unit = 0;
    for (int index = 0; index < 4; ++index) {
        const int digit = hexValue(m_data[m_position++]);
        if (digit < 0)
            fail("Invalid unicode escape");
        // "00e9" gives 0, 0, 14 * 16 = 224, then 224 + 9 = 233.
        unit = char16_t(unit * 16 + digit);
    }
    return unit;
}

// Checks the JSON number grammar by hand: an optional minus, then "0" or a run of digits, an
// optional fraction and an optional exponent. "01" scans only "0" and leaves "1" for the next call
// to reject. A leading "+" never gets here, since peek refuses it.
JSONReader::Number JSONReader::scanNumber()
{
    if (peek() != Token::number)
        fail("Expected a number");
    Number number;
    number.begin = m_position;
    // Only a number with neither a fraction nor an exponent stays an integer literal, so "1.0" and
    // "1e2" do not.
    number.integerLiteral = true;
    if (m_data[m_position] == u'-')
        ++m_position;
    if (m_position >= m_size || !isDigit(m_data[m_position]))
        fail("Invalid number");
    if (m_data[m_position] == u'0') {
        ++m_position;
    } else {
        while (m_position < m_size && isDigit(m_data[m_position]))
            ++m_position;
    }
    if (m_position < m_size && m_data[m_position] == u'.') {
        number.integerLiteral = false;
        ++m_position;
        if (m_position >= m_size || !isDigit(m_data[m_position]))
            fail("Invalid number");
        while (m_position < m_size && isDigit(m_data[m_position]))
            ++m_position;
    }
    if (m_position < m_size && (m_data[m_position] == u'e' || m_data[m_position] == u'E')) {
        number.integerLiteral = false;
        ++m_position;
        if (m_position < m_size && (m_data[m_position] == u'+' || m_data[m_position] == u'-'))
            ++m_position;
        if (m_position >= m_size || !isDigit(m_data[m_position]))
            fail("Invalid number");
        while (m_position < m_size && isDigit(m_data[m_position]))
            ++m_position;
    }
    number.end = m_position;

    // from_chars needs char, and the span is known to hold only ASCII digits, signs, "." and "e",
    // so each unit is narrowed as is.
    QVarLengthArray<char, 64> ascii;
    for (qsizetype index = number.begin; index < number.end; ++index)
        ascii.append(char(m_data[index]));
    const char *first = ascii.constData();
    const char *last = first + ascii.size();
    const auto [stop, error] = std::from_chars(first, last, number.value);
    if (error == std::errc::result_out_of_range) {
        if (!underflows(first, last))
            fail("Unsupported JSON value");
        // The sign is kept: "-1e-400" gives -0.0.
        number.value = *first == '-' ? -0.0 : 0.0;
    } else if (error != std::errc() || stop != last || !std::isfinite(number.value)) {
        fail("Unsupported JSON value");
    }
    return number;
}

double JSONReader::readNumber()
{
    return scanNumber().value;
}

// Integer literals are parsed straight into qint64, so values past 2^53 stay exact. Other forms
// pass when their double is whole and in range: "1e2" gives 100, while "2.5" fails.
qint64 JSONReader::readInteger()
{
    const Number number = scanNumber();
    if (number.integerLiteral) {
        QVarLengthArray<char, 32> ascii;
        for (qsizetype index = number.begin; index < number.end; ++index)
            ascii.append(char(m_data[index]));
        qint64 integer = 0;
        const auto [stop, error] =
            std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), integer);
        if (error == std::errc() && stop == ascii.constData() + ascii.size())
            return integer;
        // Rounded to a double, -9223372036854775809 would pass the range test below as -2^63.
        m_position = number.begin;
        fail("Expected an integer");
    }
    // 2^63 is exactly representable and already out of range.
    constexpr double limit = 9223372036854775808.0;
    // The accepted range is [-2^63, 2^63); -2^63 is a double that converts exactly.
    if (std::trunc(number.value) != number.value || number.value < -limit ||
        number.value >= limit) {
        m_position = number.begin;
        fail("Expected an integer");
    }
    return qint64(number.value);
}

bool JSONReader::readBool()
{
    if (peek() != Token::boolean)
        fail("Expected a boolean");
    // peek accepted "t" or "f", so the first character picks which word expectWord must match in
    // full.
    if (m_data[m_position] == u't') {
        expectWord(u"true");
        return true;
    }
    expectWord(u"false");
    return false;
}

bool JSONReader::skipNull()
{
    // When the next token is not null, nothing is consumed and false comes back, which lets a
    // caller test for an optional null.
    if (peek() != Token::null)
        return false;
    expectWord(u"null");
    return true;
}

// Each turn consumes one scalar or opens one container, then advances the innermost open
// container: another entry (with an object's key and colon already consumed) restarts the loop,
// while a closer pops it and tries the next one out. It returns once nothing is open, at once
// after a top-level scalar.
void JSONReader::skipValue()
{
    // The containers opened by this skip, true for an object; kept on the heap so that any
    // depth is skipped without recursion.
    std::vector<bool> open;
    while (true) {
        switch (peek()) {
        case Token::object:
            beginObject();
            open.push_back(true);
            break;
        case Token::array:
            beginArray();
            open.push_back(false);
            break;
        case Token::string:
            scanString(nullptr);
            break;
        case Token::number:
            scanNumber();
            break;
        case Token::boolean:
            readBool();
            break;
        case Token::null:
            skipNull();
            break;
        }
        while (!open.empty()) {
            // advanceMember(nullptr) consumes the key and colon without building the key.
            const bool more = open.back() ? advanceMember(nullptr) : nextElement();
            if (more)
                break;
            open.pop_back();
        }
        if (open.empty())
            return;
    }
}

void JSONReader::finish()
{
    skipWhitespace();
    // Anything but whitespace after the top-level value fails, with the offset of the first extra
    // character.
    if (m_position != m_size)
        fail("Unexpected data after the value");
}

} // namespace mossleaf
