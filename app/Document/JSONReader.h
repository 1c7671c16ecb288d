#pragma once

#include <QByteArray>
#include <QString>

namespace mossleaf {

// A pull reader over one JSON text, for decoding straight into typed values. Every read checks
// the kind of the next value and throws JSONCodingError when it differs or the text is not JSON.
// Numbers that do not fit a double (1e400) are refused. Only the caller's structure recurses;
// skipValue() walks any depth without recursion.
class JSONReader
{
public:
    enum class Token { object, array, string, number, boolean, null };

    // Throws when the bytes are not valid UTF-8.
    explicit JSONReader(const QByteArray &utf8);

    Token peek();

    // Objects: beginObject(), then nextMember(key) and one read of the member's value until
    // nextMember returns false at the closing brace. Arrays work the same with nextElement().
    void beginObject();
    bool nextMember(QString &key);
    void beginArray();
    bool nextElement();

    QString readString();
    double readNumber();
    // A number whose value is whole and fits a signed 64-bit integer (2.0 and 1e2 included).
    qint64 readInteger();
    bool readBool();
    // Consumes a null and returns true when the next value is null.
    bool skipNull();
    void skipValue();

    // Throws unless only white space is left.
    void finish();

private:
    struct Number
    {
        double value = 0;
        bool integerLiteral = false;
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    [[noreturn]] void fail(const char *what) const;
    void skipWhitespace();
    void expect(char16_t character);
    bool advanceMember(QString *key);
    // Steps past the comma before the next entry; false once `closing` ends the container.
    bool nextEntry(char16_t closing);
    void expectWord(QStringView word);
    Number scanNumber();
    void scanString(QString *into);
    // The four hex digits of a unicode escape, as one UTF-16 unit.
    char16_t readEscapedUnit();

    QString m_text;
    const char16_t *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_position = 0;
    bool m_atFirstEntry = false;
};

} // namespace mossleaf
