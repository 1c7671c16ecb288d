/*
 * Decodes openAttachment by letting StringPayloadReader fill both required strings straight into
 * the payload; its JSONCodingError passes through.
 */
#include "Features/Editor/Bridge/OpenAttachmentPayload.h"

#include "Features/Editor/Bridge/StringPayloadReader.h"

namespace mossleaf {

OpenAttachmentPayload OpenAttachmentPayload::decode(const QByteArray &json)
{
    OpenAttachmentPayload payload;
    StringPayloadReader::read(
        json, {{u"attachmentId", &payload.attachmentId}, {u"fileName", &payload.fileName}});
    return payload;
}

} // namespace mossleaf
