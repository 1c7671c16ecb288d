/*
 * Converts a revision to and from its JSON record: ids as text, body as Base64, reason as its raw
 * string, creation time as seconds since 1970.
 */
#include "Storage/NoteRevision.h"

#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QJsonObject NoteRevision::toJson() const
{
    return {
        {QStringLiteral("id"), UuidText::toText(id)},
        {QStringLiteral("noteID"), UuidText::toText(noteID)},
        {QStringLiteral("documentJSON"), QString::fromLatin1(documentJSON.toBase64())},
        {QStringLiteral("plainText"), plainText},
        {QStringLiteral("reason"), toString(reason)},
        {QStringLiteral("createdAt"), createdAt.secondsSince1970()},
    };
}

NoteRevision NoteRevision::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    NoteRevision revision;
    // Every key is required here; the first missing or mistyped one throws DecodingError, and an
    // unknown reason string throws one for corrupted data.
    revision.id = reader.uuid(QStringLiteral("id"));
    revision.noteID = reader.uuid(QStringLiteral("noteID"));
    revision.documentJSON = reader.bytes(QStringLiteral("documentJSON"));
    revision.plainText = reader.string(QStringLiteral("plainText"));
    revision.reason = reader.enumeration(QStringLiteral("reason"), &noteRevisionReasonFromString);
    revision.createdAt = reader.date(QStringLiteral("createdAt"));
    return revision;
}

} // namespace mossleaf
