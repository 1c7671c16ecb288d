/*
 * Reads typed fields from one JSON object and throws DecodingError naming the key on failure. The
 * kind is keyNotFound when the key is missing, typeMismatch when the JSON type is wrong, and
 * dataCorrupted when a string does not decode. The optional readers first check for a missing or
 * null key and otherwise call the strict reader, so a present value of the wrong type still
 * throws.
 */
#include "Storage/JsonRecordReader.h"

#include "Foundation/UuidText.h"

#include <cmath>

namespace mossleaf {

QJsonValue JsonRecordReader::required(const QString &key) const
{
    const auto found = m_object.constFind(key);
    if (found == m_object.constEnd())
        throw DecodingError(DecodingError::Kind::keyNotFound, key);
    return found.value();
}

QString JsonRecordReader::string(const QString &key) const
{
    const QJsonValue value = required(key);
    if (!value.isString())
        throw DecodingError(DecodingError::Kind::typeMismatch, key);
    return value.toString();
}

bool JsonRecordReader::isAbsent(const QString &key) const
{
    // value() gives Undefined for a missing key, so a missing key and an explicit null are both
    // treated as absent.
    const QJsonValue value = m_object.value(key);
    return value.isUndefined() || value.isNull();
}

std::optional<QString> JsonRecordReader::optionalString(const QString &key) const
{
    if (isAbsent(key))
        return std::nullopt;
    return string(key);
}

QUuid JsonRecordReader::uuid(const QString &key) const
{
    // A value that is not a string throws typeMismatch from string(); a string that is not a UUID
    // throws dataCorrupted below.
    const std::optional<QUuid> value = UuidText::fromText(string(key));
    if (!value)
        throw DecodingError(DecodingError::Kind::dataCorrupted, key);
    return *value;
}

std::optional<QUuid> JsonRecordReader::optionalUuid(const QString &key) const
{
    if (isAbsent(key))
        return std::nullopt;
    return uuid(key);
}

Date JsonRecordReader::date(const QString &key) const
{
    const QJsonValue value = required(key);
    if (!value.isDouble())
        throw DecodingError(DecodingError::Kind::typeMismatch, key);
    // Any JSON number is accepted, fractional seconds included.
    return Date(value.toDouble());
}

std::optional<Date> JsonRecordReader::optionalDate(const QString &key) const
{
    if (isAbsent(key))
        return std::nullopt;
    return date(key);
}

bool JsonRecordReader::boolean(const QString &key) const
{
    const QJsonValue value = required(key);
    if (!value.isBool())
        throw DecodingError(DecodingError::Kind::typeMismatch, key);
    return value.toBool();
}

qint64 JsonRecordReader::integer(const QString &key) const
{
    const QJsonValue value = required(key);
    const double number = value.toDouble();
    // The limit is 2^63. A number equal to it is rejected even though a double can hold it
    // exactly, while -2^63 passes as the smallest qint64; 2.5 fails the trunc test.
    constexpr double limit = 9223372036854775808.0;
    if (!value.isDouble() || number != std::trunc(number) || number >= limit || number < -limit)
        throw DecodingError(DecodingError::Kind::typeMismatch, key);
    return value.toInteger();
}

QByteArray JsonRecordReader::bytes(const QString &key) const
{
    // Decoding is strict: any character outside the Base64 alphabet gives dataCorrupted, and a
    // value that is not a string throws typeMismatch first.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        string(key).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        throw DecodingError(DecodingError::Kind::dataCorrupted, key);
    return decoded.decoded;
}

} // namespace mossleaf
