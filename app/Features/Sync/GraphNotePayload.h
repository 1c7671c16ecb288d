#pragma once

#include "Features/Sync/SyncDocument.h"

#include <QByteArray>

namespace mossleaf {

// One note file of the drive's application folder: a SyncDocument without its base revision.
struct GraphNotePayload
{
    QUuid noteID;
    QString title;
    QByteArray documentJSON;
    QString plainText;
    Date updatedAt;
    QString contentHash;
    QString deviceID;

    static GraphNotePayload of(const SyncDocument &document);
    SyncDocument document() const;

    // The id as upper-case UUID text, the body as padded standard Base64, the date as ISO 8601
    // in whole seconds.
    QByteArray encoded() const;
    // Accepts the id in either case; throws DecodingError.
    static GraphNotePayload decode(const QByteArray &bytes);

    bool operator==(const GraphNotePayload &) const = default;
};

} // namespace mossleaf
