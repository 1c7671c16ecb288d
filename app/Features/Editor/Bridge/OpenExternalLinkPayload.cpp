/*
 * Decodes openExternalLink into its single required url string through StringPayloadReader; the
 * URL is not checked here.
 */
#include "Features/Editor/Bridge/OpenExternalLinkPayload.h"

#include "Features/Editor/Bridge/StringPayloadReader.h"

namespace mossleaf {

OpenExternalLinkPayload OpenExternalLinkPayload::decode(const QByteArray &json)
{
    OpenExternalLinkPayload payload;
    StringPayloadReader::read(json, {{u"url", &payload.url}});
    return payload;
}

} // namespace mossleaf
