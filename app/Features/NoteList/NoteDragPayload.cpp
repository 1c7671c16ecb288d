/*
 * Turns dragged note identifiers into a compact JSON object under a private MIME type and reads
 * them back from dropped data. encode and decode are a matching pair. mimeData wraps encode for a
 * drag source. readNoteIDs runs decode on each drop and merges the results. loadNoteIDs delivers
 * that merged set later through a queued call.
 */
#include "Features/NoteList/NoteDragPayload.h"

#include "Foundation/UuidText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace mossleaf {

namespace {

const QString noteIDsKey = QStringLiteral("noteIDs");

} // namespace

QString NoteDragPayload::mimeType()
{
    return QStringLiteral("com.mossleaf.app.note-id-list");
}

QByteArray NoteDragPayload::encode() const
{
    QJsonArray identifiers;
    for (const QUuid &id : noteIDs)
        identifiers.append(UuidText::toText(id));
    return QJsonDocument(QJsonObject{{noteIDsKey, identifiers}}).toJson(QJsonDocument::Compact);
}

std::optional<NoteDragPayload> NoteDragPayload::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A JSON parse error or a root that is not an object rejects the bytes.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue identifiers = document.object().value(noteIDsKey);
    if (!identifiers.isArray())
        return std::nullopt;
    NoteDragPayload payload;
    for (const QJsonValue &value : identifiers.toArray()) {
        // One element that is not a string, or is not an identifier, rejects the whole payload, so
        // none of its identifiers are kept.
        if (!value.isString())
            return std::nullopt;
        const std::optional<QUuid> id = UuidText::fromText(value.toString());
        if (!id)
            return std::nullopt;
        // Order and duplicates are kept as they were sent.
        payload.noteIDs.append(*id);
    }
    return payload;
}

QMimeData *NoteDragPayload::mimeData(const QList<QUuid> &noteIDs)
{
    auto *data = new QMimeData;
    data->setData(mimeType(), NoteDragPayload{noteIDs}.encode());
    return data;
}

QSet<QUuid> NoteDragPayload::readNoteIDs(const QList<const QMimeData *> &drops)
{
    QSet<QUuid> identifiers;
    for (const QMimeData *drop : drops) {
        // Null entries and data without this type are skipped. A payload that fails to decode adds
        // nothing, but the other drops still count.
        if (!drop || !drop->hasFormat(mimeType()))
            continue;
        if (const std::optional<NoteDragPayload> payload = decode(drop->data(mimeType())))
            identifiers.unite(QSet<QUuid>(payload->noteIDs.begin(), payload->noteIDs.end()));
    }
    return identifiers;
}

bool NoteDragPayload::loadNoteIDs(const QList<const QMimeData *> &drops, QObject *context,
                                  std::function<void(const QSet<QUuid> &)> completion)
{
    const QSet<QUuid> identifiers = readNoteIDs(drops);
    // Nothing readable returns false, and the completion is never called.
    if (identifiers.isEmpty())
        return false;
    // The identifiers are captured by value, so the completion gets the set as it was read here.
    QMetaObject::invokeMethod(
        context, [completion = std::move(completion), identifiers] { completion(identifiers); },
        Qt::QueuedConnection);
    return true;
}

} // namespace mossleaf
