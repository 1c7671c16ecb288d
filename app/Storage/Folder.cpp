/*
 * Converts a folder to and from a JSON object. toJson always writes the seven required keys and
 * adds parentID and colorHex only when they are set. fromJson reads the keys back through
 * JsonRecordReader, which treats a missing or null optional key as absent.
 */
#include "Storage/Folder.h"

#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QJsonObject Folder::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), UuidText::toText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("iconSystemName"), iconSystemName},
        {QStringLiteral("sortIndex"), sortIndex},
        {QStringLiteral("isExpanded"), isExpanded},
        {QStringLiteral("createdAt"), createdAt.secondsSince1970()},
        {QStringLiteral("updatedAt"), updatedAt.secondsSince1970()},
    };
    // A top-level folder has no parentID key at all, rather than a null value.
    if (parentID)
        object.insert(QStringLiteral("parentID"), UuidText::toText(*parentID));
    if (colorHex)
        object.insert(QStringLiteral("colorHex"), *colorHex);
    return object;
}

Folder Folder::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    Folder folder;
    folder.id = reader.uuid(QStringLiteral("id"));
    folder.parentID = reader.optionalUuid(QStringLiteral("parentID"));
    folder.name = reader.string(QStringLiteral("name"));
    folder.colorHex = reader.optionalString(QStringLiteral("colorHex"));
    folder.iconSystemName = reader.string(QStringLiteral("iconSystemName"));
    // sortIndex must be a whole JSON number within the qint64 range; a value such as 1.5 throws
    // typeMismatch.
    folder.sortIndex = reader.integer(QStringLiteral("sortIndex"));
    // isExpanded must be a JSON boolean; 0 or 1 throws typeMismatch.
    folder.isExpanded = reader.boolean(QStringLiteral("isExpanded"));
    folder.createdAt = reader.date(QStringLiteral("createdAt"));
    folder.updatedAt = reader.date(QStringLiteral("updatedAt"));
    return folder;
}

} // namespace mossleaf
