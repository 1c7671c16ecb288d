/*
 * Converts an attachment's metadata to and from a JSON object. toJson writes the identifiers as
 * UuidText strings and the creation date as seconds since 1970. fromJson reads every key back
 * through JsonRecordReader, which throws DecodingError for a missing key or a value of the wrong
 * type.
 */
#include "Storage/Attachment.h"

#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QJsonObject Attachment::toJson() const
{
    return {
        {QStringLiteral("id"), UuidText::toText(id)},
        {QStringLiteral("noteID"), UuidText::toText(noteID)},
        {QStringLiteral("storedFileName"), storedFileName},
        {QStringLiteral("originalFileName"), originalFileName},
        {QStringLiteral("mimeType"), mimeType},
        {QStringLiteral("byteSize"), byteSize},
        {QStringLiteral("createdAt"), createdAt.secondsSince1970()},
    };
}

Attachment Attachment::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    Attachment attachment;
    // Every field of the default-built record is overwritten, so a missing key throws instead of
    // keeping the fresh id or current date that the defaults would give.
    attachment.id = reader.uuid(QStringLiteral("id"));
    attachment.noteID = reader.uuid(QStringLiteral("noteID"));
    attachment.storedFileName = reader.string(QStringLiteral("storedFileName"));
    attachment.originalFileName = reader.string(QStringLiteral("originalFileName"));
    attachment.mimeType = reader.string(QStringLiteral("mimeType"));
    attachment.byteSize = reader.integer(QStringLiteral("byteSize"));
    attachment.createdAt = reader.date(QStringLiteral("createdAt"));
    return attachment;
}

} // namespace mossleaf
