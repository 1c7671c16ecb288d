#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace mossleaf {

// The web-API provider's tokens as the keyring keeps them.
struct OAuthTokenSet
{
    QString accessToken;
    std::optional<QString> refreshToken;
    Date expiresAt;

    // "accessToken", "refreshToken" (left out when absent) and "expiresAt" as ISO 8601.
    QByteArray encoded() const;
    // Throws DecodingError.
    static OAuthTokenSet decode(const QByteArray &bytes);

    bool operator==(const OAuthTokenSet &) const = default;
};

} // namespace mossleaf
