/*
 * Converts a stored note to and from a JSON object: the body bytes travel as standard base64 text,
 * the date as seconds since 1970, and the base revision only when it is set.
 */
#include "Features/Sync/SyncDocument.h"

#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QJsonObject SyncDocument::toJson() const
{
    // documentJSON is raw bytes, so it is base64-encoded to fit in a JSON string; fromJson reads
    // it back through reader.bytes.
    QJsonObject object{
        {QStringLiteral("noteID"), UuidText::toText(noteID)},
        {QStringLiteral("title"), title},
        {QStringLiteral("documentJSON"), QString::fromLatin1(documentJSON.toBase64())},
        {QStringLiteral("plainText"), plainText},
        {QStringLiteral("updatedAt"), updatedAt.secondsSince1970()},
        {QStringLiteral("contentHash"), contentHash},
        {QStringLiteral("deviceID"), deviceID},
    };
    if (baseRevision)
        object.insert(QStringLiteral("baseRevision"), *baseRevision);
    return object;
}

SyncDocument SyncDocument::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    SyncDocument document;
    // Each read throws on its own, so decoding stops at the first bad member and no partly filled
    // document escapes.
    document.noteID = reader.uuid(QStringLiteral("noteID"));
    document.title = reader.string(QStringLiteral("title"));
    document.documentJSON = reader.bytes(QStringLiteral("documentJSON"));
    document.plainText = reader.string(QStringLiteral("plainText"));
    document.updatedAt = reader.date(QStringLiteral("updatedAt"));
    document.contentHash = reader.string(QStringLiteral("contentHash"));
    document.baseRevision = reader.optionalString(QStringLiteral("baseRevision"));
    document.deviceID = reader.string(QStringLiteral("deviceID"));
    return document;
}

} // namespace mossleaf
