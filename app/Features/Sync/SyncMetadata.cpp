/*
 * Writes and reads a package's metadata.json. encoded emits compact JSON with the date as ISO 8601
 * text. decode rebuilds the record only when every required member is a string and the id and date
 * parse. Otherwise it returns nullopt instead of throwing.
 */
#include "Features/Sync/SyncMetadata.h"

#include "Foundation/UuidText.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace mossleaf {

QByteArray SyncMetadata::encoded() const
{
    // QJsonObject keeps its keys sorted, which is the order peers expect.
    QJsonObject object{
        {QStringLiteral("contentHash"), contentHash},
        {QStringLiteral("deviceID"), deviceID},
        {QStringLiteral("noteID"), UuidText::toText(noteID)},
        {QStringLiteral("title"), title},
        {QStringLiteral("updatedAt"), updatedAt.toIso8601()},
    };
    if (documentHash)
        object.insert(QStringLiteral("documentHash"), *documentHash);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<SyncMetadata> SyncMetadata::decode(const QByteArray &bytes)
{
    // Empty or malformed bytes give a null document, which is not an object.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Members other than these five and documentHash are ignored.
    for (const char *key : {"contentHash", "deviceID", "noteID", "title", "updatedAt"}) {
        if (!object.value(QLatin1String(key)).isString())
            return std::nullopt;
    }
    const std::optional<QUuid> noteID = UuidText::fromText(object.value("noteID").toString());
    const std::optional<Date> updatedAt = Date::fromIso8601(object.value("updatedAt").toString());
    // A string that is not a valid id or ISO 8601 date rejects the whole record.
    if (!noteID || !updatedAt)
        return std::nullopt;
    SyncMetadata metadata{*noteID,
                          object.value("title").toString(),
                          *updatedAt,
                          object.value("contentHash").toString(),
                          object.value("deviceID").toString(),
                          std::nullopt};
    const QJsonValue documentHash = object.value("documentHash");
    // An absent documentHash leaves the field nullopt, but one present with any other type, JSON
    // null included, rejects the record.
    if (!documentHash.isUndefined()) {
        if (!documentHash.isString())
            return std::nullopt;
        metadata.documentHash = documentHash.toString();
    }
    return metadata;
}

} // namespace mossleaf
