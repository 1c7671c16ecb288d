/*
 * Produces the random values and the S256 challenge of a PKCE sign-in: each is either fresh bytes
 * from the system generator or a SHA-256 digest, written as base64url without padding.
 */
#include "Features/Sync/PKCEGenerator.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace mossleaf {

QString PKCEGenerator::makeCodeVerifier()
{
    // 32 bytes encode to 43 characters.
    return randomValue(32);
}

QString PKCEGenerator::makeState()
{
    return randomValue(16);
}

QString PKCEGenerator::codeChallenge(const QString &verifier)
{
    // The digest is 32 bytes, so the challenge is also 43 characters.
    return base64URLEncode(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QString PKCEGenerator::base64URLEncode(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString PKCEGenerator::randomValue(int byteCount)
{
    // The buffer is filled as whole 32-bit words: 16 bytes take 4 words and 32 bytes take 8.
    QByteArray bytes(byteCount, '\0');
    // The system source is the operating system's cryptographic generator and cannot fail here.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          byteCount / int(sizeof(quint32)));
    return base64URLEncode(bytes);
}

} // namespace mossleaf
