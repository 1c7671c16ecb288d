#pragma once

#include <QByteArray>
#include <QString>

namespace mossleaf {

// Payload of "openAttachment": the pair under which an attachment was saved.
struct OpenAttachmentPayload
{
    QString attachmentId;
    QString fileName;

    // Reads the payload's JSON text; throws JSONCodingError.
    static OpenAttachmentPayload decode(const QByteArray &json);
};

} // namespace mossleaf
