/*
 * Turns JSON objects into compact bytes and back, and reads required date members, throwing
 * DecodingError dataCorrupted whenever the bytes are not a JSON object or a date does not parse.
 */
#include "Features/Sync/GraphJSONCoding.h"

#include "Storage/DecodingError.h"
#include "Storage/JsonRecordReader.h"

#include <QJsonDocument>

namespace mossleaf {

QByteArray GraphJSONCoding::encode(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject GraphJSONCoding::object(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Malformed bytes, a top-level array and a scalar all fail here.
    if (!document.isObject())
        throw DecodingError(DecodingError::Kind::dataCorrupted, QString());
    return document.object();
}

Date GraphJSONCoding::date(const QJsonObject &object, const QString &key)
{
    const std::optional<Date> date = Date::fromIso8601(JsonRecordReader(object).string(key));
    if (!date)
        throw DecodingError(DecodingError::Kind::dataCorrupted, key);
    return *date;
}

} // namespace mossleaf
