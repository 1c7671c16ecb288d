/*
 * Decodes the error payload by giving StringPayloadReader the single key "message" and the field
 * it fills; every other reading rule belongs to that reader.
 */
#include "Features/Editor/Bridge/BridgeErrorPayload.h"

#include "Features/Editor/Bridge/StringPayloadReader.h"

namespace mossleaf {

BridgeErrorPayload BridgeErrorPayload::decode(const QByteArray &json)
{
    BridgeErrorPayload payload;
    StringPayloadReader::read(json, {{u"message", &payload.message}});
    return payload;
}

} // namespace mossleaf
