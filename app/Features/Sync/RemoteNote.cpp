/*
 * Converts a provider's note summary to and from a JSON object, with the date as seconds since
 * 1970 and the document hash present only when set.
 */
#include "Features/Sync/RemoteNote.h"

#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QJsonObject RemoteNote::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("updatedAt"), updatedAt.secondsSince1970()},
        {QStringLiteral("contentHash"), contentHash},
    };
    // An absent hash leaves the key out entirely, so the object never carries a null member.
    if (documentHash)
        object.insert(QStringLiteral("documentHash"), *documentHash);
    return object;
}

RemoteNote RemoteNote::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    // The braces fill the fields in declaration order: id, title, updatedAt, contentHash,
    // documentHash.
    return RemoteNote{
        reader.string(QStringLiteral("id")),
        reader.string(QStringLiteral("title")),
        reader.date(QStringLiteral("updatedAt")),
        reader.string(QStringLiteral("contentHash")),
        reader.optionalString(QStringLiteral("documentHash")),
    };
}

} // namespace mossleaf
