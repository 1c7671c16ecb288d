/*
 * Decodes a children listing into name and modification-date pairs. The first problem rejects the
 * whole response, so no partial list is ever returned.
 */
#include "Features/Sync/DriveItemListResponse.h"

#include "Features/Sync/GraphJSONCoding.h"
#include "Storage/DecodingError.h"
#include "Storage/JsonRecordReader.h"

#include <QJsonArray>

namespace mossleaf {

DriveItemListResponse DriveItemListResponse::decode(const QByteArray &bytes)
{
    const QString valueKey = QStringLiteral("value");
    const QJsonObject object = GraphJSONCoding::object(bytes);
    // A missing key and a non-array value are reported as different kinds, and both name the key.
    if (!object.contains(valueKey))
        throw DecodingError(DecodingError::Kind::keyNotFound, valueKey);
    if (!object.value(valueKey).isArray())
        throw DecodingError(DecodingError::Kind::typeMismatch, valueKey);
    DriveItemListResponse response;
    for (const QJsonValue &entry : object.value(valueKey).toArray()) {
        // A non-object entry is reported against the value key, not against its position in the
        // array.
        if (!entry.isObject())
            throw DecodingError(DecodingError::Kind::typeMismatch, valueKey);
        const QJsonObject item = entry.toObject();
        // A missing name or a bad date throws from here and aborts the whole listing.
        response.value.append(
            Item{JsonRecordReader(item).string(QStringLiteral("name")),
                 GraphJSONCoding::date(item, QStringLiteral("lastModifiedDateTime"))});
    }
    return response;
}

} // namespace mossleaf
