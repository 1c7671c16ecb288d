#pragma once

#include <QByteArray>
#include <QString>

namespace mossleaf {

// Payload of "openExternalLink"; the bridge checks the scheme.
struct OpenExternalLinkPayload
{
    QString url;

    // Reads the payload's JSON text; throws JSONCodingError.
    static OpenExternalLinkPayload decode(const QByteArray &json);
};

} // namespace mossleaf
