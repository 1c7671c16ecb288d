/*
 * Checks the PKCE helper. The code verifier and state are unpadded base64url of fixed lengths,
 * fresh values differ from one call to the next, and the challenge for a fixed verifier matches
 * the expected text and does not change.
 */
#include "Features/Sync/PKCEGenerator.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(PKCEGeneratorTest, ValuesAreUnpaddedBase64UrlOfTheirLength)
{
    const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString verifier = PKCEGenerator::makeCodeVerifier();
    const QString state = PKCEGenerator::makeState();
    const QString challenge = PKCEGenerator::codeChallenge(verifier);
    // 43 unpadded base64url characters hold 32 bytes (256 bits), and 22 hold 16 bytes. The
    // challenge is also 43 characters, the length of a 32-byte digest in this encoding.
    EXPECT_EQ(verifier.size(), 43);
    EXPECT_EQ(state.size(), 22);
    EXPECT_EQ(challenge.size(), 43);
    for (const QString &value : {verifier, state, challenge})
        EXPECT_TRUE(alphabet.match(value).hasMatch()) << value.toStdString();
}

TEST(PKCEGeneratorTest, FreshValuesDiffer)
{
    EXPECT_NE(PKCEGenerator::makeCodeVerifier(), PKCEGenerator::makeCodeVerifier());
    EXPECT_NE(PKCEGenerator::makeState(), PKCEGenerator::makeState());
}

TEST(PKCEGeneratorTest, ChallengeOfTheRfc7636Example)
{
    const QString verifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ(PKCEGenerator::codeChallenge(verifier),
              QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // Computing the challenge a second time must give the same text.
    EXPECT_EQ(PKCEGenerator::codeChallenge(verifier), PKCEGenerator::codeChallenge(verifier));
}

} // namespace
} // namespace mossleaf
