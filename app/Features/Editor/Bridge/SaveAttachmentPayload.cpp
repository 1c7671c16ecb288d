/*
 * Decodes saveAttachment by letting StringPayloadReader fill all four required strings; the Base64
 * data stays as text and is not decoded here.
 */
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"

#include "Features/Editor/Bridge/StringPayloadReader.h"

namespace mossleaf {

SaveAttachmentPayload SaveAttachmentPayload::decode(const QByteArray &json)
{
    SaveAttachmentPayload payload;
    StringPayloadReader::read(json, {{u"attachmentId", &payload.attachmentId},
                                     {u"fileName", &payload.fileName},
                                     {u"mimeType", &payload.mimeType},
                                     {u"base64Data", &payload.base64Data}});
    return payload;
}

} // namespace mossleaf
