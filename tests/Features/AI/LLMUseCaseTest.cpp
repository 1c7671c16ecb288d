/*
 * Tests LLMUseCase's key lookup and masking, its send-length estimate, and its streaming and
 * connection check against a local server. Each test uses a keyring service of its own, and set-up
 * and tear-down clear the environment key. The key cases run in one loop over shared state, so
 * each case first writes or removes both the stored key and the environment key.
 */
#include "Features/AI/LLMUseCase.h"
#include "Features/AI/AIClientError.h"
#include "Features/AI/ChatCompletionStream.h"

#include "LocalHttpServer.h"

#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

// Each test has its own keyring service and no key in the environment.
class LLMUseCaseTest : public testing::Test
{
protected:
    void SetUp() override { qunsetenv(LLMUseCase::environmentVariableName); }
    void TearDown() override
    {
        keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
        qunsetenv(LLMUseCase::environmentVariableName);
    }

    void storeRaw(const QString &text)
    {
        // Writes the text as given, bypassing the trimming and blank check of saveAPIKey, so
        // reading can be tested on untrimmed or blank entries.
        keychain.saveString(text, QLatin1String(LLMUseCase::keychainAccount));
    }

    const KeychainService keychain{QStringLiteral("com.mossleaf.app.test.") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces)};
    const LLMUseCase useCase{keychain};
};

TEST_F(LLMUseCaseTest, TheKeyringWinsOverTheEnvironment)
{
    struct Case
    {
        const char *name;
        std::optional<QString> stored;
        std::optional<QByteArray> environment;
        std::optional<QString> key;
        APIKeySource source;
    };
    // A key is trimmed before use and a blank one counts as absent. A usable keyring key beats the
    // environment, and a blank keyring entry falls through to the environment.
    const Case cases[] = {
        {"nothing anywhere", std::nullopt, std::nullopt, std::nullopt, APIKeySource::none},
        {"blank everywhere", QStringLiteral("   "), QByteArray(" \n"), std::nullopt,
         APIKeySource::none},
        {"trimmed keyring key", QStringLiteral("  abcdef \n"), std::nullopt,
         QStringLiteral("abcdef"), APIKeySource::keychain},
        {"blank keyring falls through", QStringLiteral("  "), QByteArray(" env-key "),
         QStringLiteral("env-key"), APIKeySource::environmentVariable},
        {"both set", QStringLiteral("ring-key"), QByteArray("env-key"), QStringLiteral("ring-key"),
         APIKeySource::keychain},
    };
    for (const Case &c : cases) {
        if (c.stored)
            storeRaw(*c.stored);
        else
            keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
        if (c.environment)
            qputenv(LLMUseCase::environmentVariableName, *c.environment);
        else
            qunsetenv(LLMUseCase::environmentVariableName);
        EXPECT_EQ(useCase.resolvedAPIKey(), c.key) << c.name;
        EXPECT_EQ(useCase.apiKeySource(), c.source) << c.name;
        EXPECT_EQ(useCase.hasAPIKey(), c.key.has_value()) << c.name;
    }
    // The loop ends with both sources set. Deleting the keyring key leaves the environment as the
    // source; unsetting that as well leaves nothing to mask, and requireAPIKey throws.
    useCase.deleteAPIKey();
    EXPECT_EQ(useCase.apiKeySource(), APIKeySource::environmentVariable);
    qunsetenv(LLMUseCase::environmentVariableName);
    EXPECT_FALSE(useCase.maskedAPIKey());
    EXPECT_THROW(useCase.requireAPIKey(), AIClientError);
}

TEST_F(LLMUseCaseTest, MaskingShowsEndsOnlyOfLongKeys)
{
    struct Case
    {
        QString key;
        QString masked;
    };
    // Keys of up to 19 characters are fully masked. From 20 characters the first four and last
    // four stay, so the 20-character case is 4 kept, 12 masked, 4 kept. In every case the masked
    // text keeps the key's length.
    const Case cases[] = {
        {"abcde", "•••••"},
        {"abcdefgh", "••••••••"},
        {"abcdefghi", "•••••••••"},
        {"0123456789012345678", QString(19, QChar(0x2022))},
        {"abcd012345678901wxyz", "abcd" + QString(12, QChar(0x2022)) + "wxyz"},
        {"sk-p" + QString(43, u'x') + "9Z9z", "sk-p" + QString(43, QChar(0x2022)) + "9Z9z"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LLMUseCase::mask(c.key), c.masked) << qPrintable(c.key);
        EXPECT_EQ(LLMUseCase::mask(c.key).size(), c.key.size());
    }
    // The stored key is trimmed to six characters before masking, which gives six dots.
    storeRaw(QStringLiteral(" abcdef \n"));
    EXPECT_EQ(useCase.maskedAPIKey(), QStringLiteral("••••••"));
}

TEST_F(LLMUseCaseTest, ABlankEntryKeepsTheStoredKey)
{
    // saveAPIKey trims before it stores.
    useCase.saveAPIKey(QStringLiteral("  sk-kept  "));
    EXPECT_EQ(keychain.readString(QLatin1String(LLMUseCase::keychainAccount)), "sk-kept");
    try {
        // A blank entry must throw the missing-key error and leave the earlier key stored.
        useCase.saveAPIKey(QStringLiteral("\n\t "));
        ADD_FAILURE() << "a blank key was saved";
    } catch (const AIClientError &error) {
        EXPECT_EQ(error.kind(), AIClientError::Kind::missingAPIKey);
        EXPECT_EQ(error.message(), QStringLiteral("OpenAI API 키가 설정되어 있지 않습니다. "
                                                  "설정 > AI 탭에서 입력하세요."));
    }
    EXPECT_EQ(useCase.resolvedAPIKey(), "sk-kept");
}

TEST_F(LLMUseCaseTest, TheEstimateCountsContextAndInstruction)
{
    const QString context(100, u'가');
    // For custom the prompt is counted, 100 + 20 = 120. Other tasks count their instruction
    // instead and ignore the prompt. An empty custom prompt adds nothing.
    EXPECT_EQ(LLMUseCase::estimatedSendLength(context, AITaskType::custom, QString(20, u'a')), 120);
    EXPECT_EQ(LLMUseCase::estimatedSendLength(context, AITaskType::summarize, QStringLiteral("x")),
              100 + instruction(AITaskType::summarize).size());
    EXPECT_EQ(LLMUseCase::estimatedSendLength(context, AITaskType::custom, QString()), 100);
    // Length counts user-perceived characters: a thumbs-up with a skin-tone modifier plus one
    // accented letter count as 2, though they take more UTF-16 units.
    EXPECT_EQ(LLMUseCase::estimatedSendLength(QStringLiteral("👍🏽é"), AITaskType::custom,
                                              QString()),
              2);
}

TEST_F(LLMUseCaseTest, StreamingNeedsAKeyAndUsesTheStoredSettings)
{
    // With no key anywhere, streamCompletion throws at once, before any server exists.
    EXPECT_THROW(useCase.streamCompletion(AITaskType::summarize, {}, "본문", "제목", std::nullopt),
                 AIClientError);

    LocalHttpServer server(
        [](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
            // This answer has no end marker; the stream must still finish without error when the
            // response ends.
            exchange.respond(200, "data: {\"choices\":[{\"delta\":{\"content\":\"요약\"}}]}\n");
        });
    AISettings settings;
    settings.baseURLString = server.url("/v1").toString();
    settings.systemInstruction = QStringLiteral("존댓말");
    // Settings saved through the use case set the base URL, and the extra system instruction must
    // appear in the request body.
    useCase.saveSettings(settings);
    useCase.saveAPIKey(QStringLiteral("sk-stream"));

    std::unique_ptr<ChatCompletionStream> stream(
        useCase.streamCompletion(AITaskType::summarize, {}, "본문", "제목", std::nullopt));
    QStringList pieces;
    QObject::connect(stream.get(), &ChatCompletionStream::pieceReceived,
                     [&](const QString &piece) { pieces.append(piece); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return stream->isFinished(); }, 10000));
    EXPECT_FALSE(stream->error());
    EXPECT_EQ(pieces, QStringList{QStringLiteral("요약")});
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(QString::fromUtf8(server.requests.first().body)
                    .contains(QStringLiteral("추가 지침: 존댓말")));

    // The connection check asks /v1/models with the same settings and key.
    QFuture<void> checked = useCase.testConnection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return checked.isFinished(); }, 10000));
    EXPECT_NO_THROW(checked.waitForFinished());
    EXPECT_EQ(server.requests.last().target, "/v1/models");

    useCase.deleteAPIKey();
    // Without a key the future holds the error, which waitForFinished raises again.
    QFuture<void> withoutKey = useCase.testConnection();
    EXPECT_THROW(withoutKey.waitForFinished(), AIClientError);
}

} // namespace
