#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mossleaf {

// The token endpoint's answer to a code exchange or a refresh.
struct TokenResponse
{
    QString accessToken;
    std::optional<QString> refreshToken;
    qint64 expiresIn = 0;

    // Reads "access_token", "refresh_token" and the integer "expires_in"; throws DecodingError.
    static TokenResponse decode(const QByteArray &bytes);

    bool operator==(const TokenResponse &) const = default;
};

} // namespace mossleaf
