#pragma once

#include <QByteArray>
#include <QString>

namespace mossleaf {

// Payload of "saveAttachment": a file attached in the page, its bytes in Base64.
struct SaveAttachmentPayload
{
    QString attachmentId;
    QString fileName;
    QString mimeType;
    QString base64Data;

    // Reads the payload's JSON text; throws JSONCodingError.
    static SaveAttachmentPayload decode(const QByteArray &json);
};

} // namespace mossleaf
