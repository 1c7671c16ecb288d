#pragma once

#include <QByteArray>
#include <QStringView>

#include <string_view>

namespace mossleaf {

// Appends compact JSON tokens to one UTF-8 buffer: no whitespace, "/" escaped, integral numbers
// without a fraction. Keys are written in whatever order the caller appends them.
class JSONWriter
{
public:
    explicit JSONWriter(qsizetype capacity = 0);

    void appendRaw(std::string_view token);
    void appendString(QStringView text);
    // Throws JSONCodingError for a number that is not finite.
    void appendNumber(double number);
    void appendInteger(qint64 number);
    void appendBool(bool flag);
    void appendNull();

    QByteArray take();

private:
    QByteArray m_bytes;
};

} // namespace mossleaf
