/*
 * Converts between a SyncDocument and the JSON bytes of one note file: of and document copy the
 * fields across, while encoded and decode map each field to a named JSON member, so a document
 * that goes out and comes back keeps every field but its base revision.
 */
#include "Features/Sync/GraphNotePayload.h"

#include "Features/Sync/GraphJSONCoding.h"
#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

GraphNotePayload GraphNotePayload::of(const SyncDocument &document)
{
    return GraphNotePayload{document.noteID,    document.title,     document.documentJSON,
                            document.plainText, document.updatedAt, document.contentHash,
                            document.deviceID};
}

SyncDocument GraphNotePayload::document() const
{
    // The seventh member, std::nullopt, is the base revision, which a note file never carries, so
    // a downloaded document always comes back without one.
    return SyncDocument{noteID,    title,       documentJSON, plainText,
                        updatedAt, contentHash, std::nullopt, deviceID};
}

QByteArray GraphNotePayload::encoded() const
{
    return GraphJSONCoding::encode(QJsonObject{
        {QStringLiteral("noteID"), UuidText::toText(noteID)},
        {QStringLiteral("title"), title},
        {QStringLiteral("documentJSON"), QString::fromLatin1(documentJSON.toBase64())},
        {QStringLiteral("plainText"), plainText},
        {QStringLiteral("updatedAt"), updatedAt.toIso8601()},
        {QStringLiteral("contentHash"), contentHash},
        {QStringLiteral("deviceID"), deviceID},
    });
}

GraphNotePayload GraphNotePayload::decode(const QByteArray &bytes)
{
    const QJsonObject object = GraphJSONCoding::object(bytes);
    const JsonRecordReader reader(object);
    return GraphNotePayload{reader.uuid(QStringLiteral("noteID")),
                            reader.string(QStringLiteral("title")),
                            reader.bytes(QStringLiteral("documentJSON")),
                            reader.string(QStringLiteral("plainText")),
                            GraphJSONCoding::date(object, QStringLiteral("updatedAt")),
                            reader.string(QStringLiteral("contentHash")),
                            reader.string(QStringLiteral("deviceID"))};
}

} // namespace mossleaf
