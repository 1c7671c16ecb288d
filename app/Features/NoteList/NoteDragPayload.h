#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class QMimeData;

namespace mossleaf {

// What a drag of notes from the list carries: the JSON {"noteIDs":[...]} under the application's
// own type, nothing else (no text, URL or file). The bytes may come from any process, so reading
// is strict and a bad payload is skipped whole.
class NoteDragPayload
{
public:
    // "com.mossleaf.app.note-id-list"
    static QString mimeType();

    // The dragged notes in the order the source gave them, duplicates kept.
    QList<QUuid> noteIDs;

    // Compact JSON with upper-case identifiers.
    QByteArray encode() const;
    // Needs an object whose "noteIDs" is an array of identifier strings (either letter case, no
    // braces); other members are ignored. Anything else reads as nothing.
    static std::optional<NoteDragPayload> decode(const QByteArray &bytes);

    // A new drag source's data for the list; the caller (or the drag) owns it.
    static QMimeData *mimeData(const QList<QUuid> &noteIDs);

    // The union of the identifiers of every readable payload among the drop's data, read now.
    static QSet<QUuid> readNoteIDs(const QList<const QMimeData *> &drops);
    // Reads the drop's identifiers now and, when there are any, hands them to the completion
    // queued on the context's thread, never inside this call. Returns whether it will.
    static bool loadNoteIDs(const QList<const QMimeData *> &drops, QObject *context,
                            std::function<void(const QSet<QUuid> &)> completion);

    bool operator==(const NoteDragPayload &) const = default;
};

} // namespace mossleaf
