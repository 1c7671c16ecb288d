/*
 * Decodes the token endpoint's JSON answer: access_token and the integer expires_in are required,
 * while refresh_token may be absent.
 */
#include "Features/Sync/TokenResponse.h"

#include "Features/Sync/GraphJSONCoding.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

TokenResponse TokenResponse::decode(const QByteArray &bytes)
{
    const JsonRecordReader reader(GraphJSONCoding::object(bytes));
    return TokenResponse{reader.string(QStringLiteral("access_token")),
                         reader.optionalString(QStringLiteral("refresh_token")),
                         reader.integer(QStringLiteral("expires_in"))};
}

} // namespace mossleaf
