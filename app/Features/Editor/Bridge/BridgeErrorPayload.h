#pragma once

#include <QByteArray>
#include <QString>

namespace mossleaf {

// Payload of "error": the page's description of a failure (an empty text is valid).
struct BridgeErrorPayload
{
    QString message;

    // Reads the payload's JSON text; throws JSONCodingError.
    static BridgeErrorPayload decode(const QByteArray &json);
};

} // namespace mossleaf
