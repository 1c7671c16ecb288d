#pragma once

#include <QByteArray>
#include <QString>

namespace mossleaf {

// The values of an OAuth authorization-code sign-in with PKCE (RFC 7636), as unpadded base64url.
class PKCEGenerator
{
public:
    PKCEGenerator() = delete;

    // 32 fresh random bytes.
    static QString makeCodeVerifier();
    // 16 fresh random bytes.
    static QString makeState();
    // SHA-256 of the verifier's bytes (method S256).
    static QString codeChallenge(const QString &verifier);

private:
    static QString base64URLEncode(const QByteArray &bytes);
    static QString randomValue(int byteCount);
};

} // namespace mossleaf
