/*
 * Tests OpenAIClient's streaming chat request and key check against a local server whose handler
 * each test sets. run starts a stream, gathers its pieces through pieceReceived and takes the
 * error when finished fires; streamBody scripts a response as timed writes. errorOf sorts the
 * captured exception by type: AIClientError for refused or failed requests, AppError for rate
 * limiting, AITransportError for cut or stalled connections. The last test calls parseSSELine
 * directly on single lines.
 */
#include "Features/AI/OpenAIClient.h"
#include "Features/AI/AIClientError.h"
#include "Features/AI/AITransportError.h"
#include "Features/AI/ChatCompletionStream.h"
#include "Storage/AppError.h"

#include "AnswerStream.h"
#include "LocalHttpServer.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// System turn first, then user turn; shared by the stream tests.
const QList<AIChatMessage> messages{{AIChatMessage::Role::system, QStringLiteral("규칙")},
                                    {AIChatMessage::Role::user, QStringLiteral("질문")}};

// What a stream delivered by the time it ended.
struct Outcome
{
    QStringList pieces;
    // Null when the stream ended without an error.
    std::exception_ptr error;
    // Set only by the finished signal, so a wait that timed out can be told apart from a stream
    // that ended.
    bool ended = false;
};

class OpenAIClientTest : public testing::Test
{
protected:
    AISettings settingsFor(const QString &path = QStringLiteral("/v1"))
    {
        AISettings settings;
        settings.baseURLString = server.url(path).toString();
        return settings;
    }

    // The error is read inside the finished handler, while the stream still exists. If the
    // ten-second wait runs out, the test fails and run returns whatever had arrived.
    Outcome run(const AISettings &settings, const QString &key = QStringLiteral("sk-test"))
    {
        std::unique_ptr<ChatCompletionStream> stream(
            OpenAIClient().streamChatCompletion(messages, settings, key));
        Outcome outcome;
        QObject::connect(stream.get(), &ChatCompletionStream::pieceReceived,
                         [&](const QString &piece) { outcome.pieces.append(piece); });
        QObject::connect(stream.get(), &ChatCompletionStream::finished, [&] {
            outcome.ended = true;
            outcome.error = stream->error();
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.ended; }, 10000));
        return outcome;
    }

    // Answers every request with a head and then the given writes, one per event-loop step.
    void streamBody(const QList<QByteArray> &writes, int status = 200, const Headers &headers = {},
                    bool closeAtEnd = true)
    {
        // Writes the head at once, each chunk 5 ms after the one before, and closes 5 ms after the
        // last chunk unless closeAtEnd is false. Three chunks go out at 5, 10 and 15 ms and the
        // close at 20 ms. Left open, the connection must be ended by the client itself.
        server.setHandler(
            [=](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
                exchange.writeHead(status, headers);
                int delay = 0;
                for (const QByteArray &bytes : writes)
                    exchange.after(delay += 5, [&exchange, bytes] { exchange.write(bytes); });
                if (closeAtEnd)
                    exchange.after(delay + 5, [&exchange] { exchange.close(); });
            });
    }

    // By default every request gets an empty 200 answer.
    LocalHttpServer server{[](const LocalHttpServer::Request &,
                              LocalHttpServer::Exchange &exchange) { exchange.respond(200, ""); }};
};

// Rethrows the stored exception and returns it only if it has the requested type; a null pointer
// or any other type gives nullopt.
template <typename Error> std::optional<Error> errorOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const Error &typed) {
        return typed;
    } catch (...) {
    }
    return std::nullopt;
}

TEST_F(OpenAIClientTest, TheRequestCarriesTheKeyModelAndMessages)
{
    // One handler serves both base URLs. With or without a trailing slash, the request must go to
    // /v1/chat/completions.
    streamBody({answerEvent("안녕") + "\n", "data: [DONE]\n"});
    for (const QString &path : {QStringLiteral("/v1"), QStringLiteral("/v1/")}) {
        server.requests.clear();
        AISettings settings = settingsFor(path);
        settings.modelID = QStringLiteral("model-x");
        settings.temperature = 0.25;
        settings.maxOutputTokens = 77;
        const Outcome outcome = run(settings);
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(outcome.pieces, QStringList{"안녕"});
        ASSERT_EQ(server.requests.size(), 1);
        const LocalHttpServer::Request &request = server.requests.first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/v1/chat/completions");
        EXPECT_EQ(request.headers.value("authorization"), "Bearer sk-test");
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        EXPECT_EQ(body.value("model").toString(), "model-x");
        EXPECT_EQ(body.value("temperature").toDouble(), 0.25);
        EXPECT_TRUE(body.value("max_tokens").isDouble());
        // Checks the raw bytes, so the token limit must be written as the integer 77.
        EXPECT_TRUE(request.body.contains("\"max_tokens\":77"));
        EXPECT_EQ(body.value("stream"), QJsonValue(true));
        const QJsonArray wire = body.value("messages").toArray();
        ASSERT_EQ(wire.size(), 2);
        EXPECT_EQ(wire[0].toObject().value("role").toString(), "system");
        EXPECT_EQ(wire[1].toObject().value("content").toString(), QStringLiteral("질문"));
    }
}

TEST_F(OpenAIClientTest, NoConnectionWithoutAKeyOrAPlaceToSendItSafely)
{
    struct Case
    {
        const char *name;
        QString base;
        QString key;
        AIClientError::Kind expected;
    };
    // The first case shows that an unusable base URL is reported before a missing key. Plain http
    // is refused unless the host is the local machine.
    const Case cases[] = {
        {"unparsable base and no key", QString(), QString(), AIClientError::Kind::invalidBaseURL},
        {"no key", server.url("/v1").toString(), QString(), AIClientError::Kind::missingAPIKey},
        {"plain http to another machine", "http://example.test/v1", "k",
         AIClientError::Kind::invalidBaseURL},
        {"no scheme and host", "api.openai.com/v1", "k", AIClientError::Kind::invalidBaseURL},
        {"another scheme", "ftp://127.0.0.1/v1", "k", AIClientError::Kind::invalidBaseURL},
    };
    for (const Case &c : cases) {
        AISettings settings;
        settings.baseURLString = c.base;
        const Outcome outcome = run(settings, c.key);
        const auto error = errorOf<AIClientError>(outcome.error);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), c.expected) << c.name;
    }
    // None of the refused cases reached the server.
    EXPECT_TRUE(server.requests.isEmpty());
    for (const char *allowed : {"https://api.openai.com/v1", "http://localhost:1/v1",
                                "http://[::1]:1/v1", "http://127.0.0.1:1"}) {
        AISettings settings;
        settings.baseURLString = QString::fromLatin1(allowed);
        EXPECT_NO_THROW(OpenAIClient::endpoint(settings, QStringLiteral("models"))) << allowed;
    }
}

TEST_F(OpenAIClientTest, PiecesArriveWhateverTheLineEndsAndChunks)
{
    // Cuts the event one byte past the first 0xED, which in UTF-8 starts a three-byte sequence.
    // The first chunk therefore ends mid-character, and the client must join the bytes before
    // decoding them.
    const QByteArray korean = answerEvent(QStringLiteral("한글")) + "\r\n";
    const qsizetype middle = korean.indexOf("\xed") + 1;
    // Covers a comment line, a CR alone, a CR split from its LF across chunks, two events in one
    // chunk, a non-data event line, an empty piece that is still delivered, and an event after the
    // end marker that is not.
    streamBody({": comment\n", answerEvent("a") + "\r",
                "\n" + answerEvent("b") + "\r" + answerEvent("c") + "\n", korean.left(middle),
                korean.mid(middle), "event: x\n\n", answerEvent("") + "\n", "data: [DONE]\n",
                answerEvent("after") + "\n"});
    const Outcome outcome = run(settingsFor());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.pieces, (QStringList{"a", "b", "c", QStringLiteral("한글"), ""}));
}

TEST_F(OpenAIClientTest, DoneEndsReadingAndClosesTheConnection)
{
    // The connection stays open. The end marker, written with a tab and trailing spaces, must end
    // the stream and make the client close; the event after it is not delivered.
    streamBody({answerEvent("x") + "\n", "data:\t[DONE]  \n", answerEvent("never") + "\n"}, 200, {},
               false);
    const Outcome outcome = run(settingsFor());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.pieces, QStringList{"x"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientDisconnects == 1; }, 15000));
}

TEST_F(OpenAIClientTest, StatusesMapToTheirErrors)
{
    struct Case
    {
        int status;
        QByteArray body;
        QByteArray retryAfter;
        std::optional<AIClientError::Kind> kind;
        std::optional<double> seconds;
    };
    // A 401 wins over a quota body. A 429 means billing when the body carries insufficient_quota
    // or billing_hard_limit_reached, and plain rate limiting otherwise. For rate limiting,
    // Retry-After gives seconds only as a finite non-negative number: 20 and 1.5 count, while an
    // HTTP date, -5 and inf give none. 5xx is a server error and other 4xx an HTTP error, both
    // keeping their status.
    const Case cases[] = {
        {401, "insufficient_quota", "", AIClientError::Kind::invalidAPIKey, {}},
        {429, "{\"code\":\"insufficient_quota\"}", "", AIClientError::Kind::billingRequired, {}},
        {429, "billing_hard_limit_reached", "", AIClientError::Kind::billingRequired, {}},
        {429, "slow down", "20", std::nullopt, 20.0},
        {429, "", "1.5", std::nullopt, 1.5},
        {429, "", "Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt, std::nullopt},
        {429, "", "-5", std::nullopt, std::nullopt},
        {429, "", "inf", std::nullopt, std::nullopt},
        {500, "", "", AIClientError::Kind::serverError, {}},
        {503, "", "", AIClientError::Kind::serverError, {}},
        {400, "", "", AIClientError::Kind::httpError, {}},
        {404, "", "", AIClientError::Kind::httpError, {}},
    };
    for (const Case &c : cases) {
        Headers headers;
        if (!c.retryAfter.isEmpty())
            headers.append({"Retry-After", c.retryAfter});
        streamBody({c.body}, c.status, headers);
        const Outcome outcome = run(settingsFor());
        // No failing status yields pieces, even when its body is plain text.
        EXPECT_TRUE(outcome.pieces.isEmpty());
        if (c.kind) {
            const auto error = errorOf<AIClientError>(outcome.error);
            ASSERT_TRUE(error) << c.status;
            EXPECT_EQ(error->kind(), *c.kind) << c.status;
            if (c.status >= 500 || c.status == 400 || c.status == 404) {
                EXPECT_EQ(error->status(), c.status);
            }
        } else {
            const auto error = errorOf<AppError>(outcome.error);
            ASSERT_TRUE(error) << c.status << " " << c.retryAfter.constData();
            EXPECT_EQ(error->kind(), AppError::Kind::apiRateLimited);
            EXPECT_EQ(error->retryAfter(), c.seconds) << c.retryAfter.constData();
        }
    }
    // messageOf puts the status into the server-error text.
    EXPECT_EQ(QString::fromUtf8(MossleafError::messageOf(AIClientError::serverError(503)).toUtf8()),
              QStringLiteral("AI 서버에 일시적인 문제가 있습니다 (코드 503)."));
}

TEST_F(OpenAIClientTest, TheErrorTextStopsAtTheLineThatPassesFourThousandBytes)
{
    // The filler line is 3990 + 1 = 3991 bytes. In the first answer the next line ends at byte
    // 4012, past 4000, so reading stops after it and the quota line is never seen. In the second
    // answer the quota line itself ends at 3991 + 19 = 4010 and is kept, so the error is billing.
    const QByteArray filler = QByteArray(3990, 'x') + "\n";
    streamBody({filler, QByteArray(20, 'y') + "\n", "insufficient_quota\n"}, 429);
    const auto late = errorOf<AppError>(run(settingsFor()).error);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->kind(), AppError::Kind::apiRateLimited);

    streamBody({filler, "insufficient_quota\n"}, 429);
    const auto within = errorOf<AIClientError>(run(settingsFor()).error);
    ASSERT_TRUE(within);
    EXPECT_EQ(within->kind(), AIClientError::Kind::billingRequired);
}

TEST_F(OpenAIClientTest, ACutStreamKeepsItsPiecesAndEndsWithAKoreanError)
{
    server.setHandler([](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
        // The declared length promises far more than is sent, so closing after one event cuts the
        // body short.
        exchange.writeHead(200, {{"Content-Length", "100000"}});
        exchange.write(answerEvent("앞부분") + "\n");
        exchange.after(20, [&exchange] { exchange.close(); });
    });
    const Outcome outcome = run(settingsFor());
    EXPECT_EQ(outcome.pieces, QStringList{"앞부분"});
    const auto error = errorOf<AITransportError>(outcome.error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AITransportError::Kind::connectionLost);
    EXPECT_EQ(error->message(), QStringLiteral("AI 서버와의 연결이 끊어졌습니다."));
}

TEST_F(OpenAIClientTest, AnIdleTimeOutIsAnErrorAndCancellingIsSilent)
{
    // The server sends one event and stays open. With a 0.3 s idle limit the client must give up,
    // keep the piece and drop the connection.
    streamBody({answerEvent("first") + "\n"}, 200, {}, false);
    AISettings settings = settingsFor();
    settings.timeoutSeconds = 0.3;
    const Outcome timedOut = run(settings);
    EXPECT_EQ(timedOut.pieces, QStringList{"first"});
    const auto error = errorOf<AITransportError>(timedOut.error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AITransportError::Kind::timedOut);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientDisconnects == 1; }, 15000));

    std::unique_ptr<ChatCompletionStream> stream(
        OpenAIClient().streamChatCompletion(messages, settingsFor(), QStringLiteral("k")));
    int signals = 0;
    // Cancelling inside the first piece handler must end the stream without a finished signal or
    // an error, and must drop the connection; the count stays at one signal.
    QObject::connect(stream.get(), &ChatCompletionStream::pieceReceived, [&] {
        ++signals;
        stream->cancel();
    });
    QObject::connect(stream.get(), &ChatCompletionStream::finished, [&] { ++signals; });
    const int before = server.clientDisconnects;
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientDisconnects > before; }, 5000));
    // Leaves time for any late signal to arrive before counting.
    QTest::qWait(50);
    EXPECT_EQ(signals, 1);
    EXPECT_FALSE(stream->error());
}

TEST_F(OpenAIClientTest, ARedirectToAnotherOriginIsNotFollowed)
{
    LocalHttpServer other(
        [](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
            exchange.respond(200, "data: [DONE]\n");
        });
    // A 307 to another server must be reported as an HTTP error with that status, and the other
    // server must see no request.
    server.setHandler([&](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
        exchange.respond(307, "", {{"Location", other.url("/v1/chat/completions").toEncoded()}});
    });
    const auto error = errorOf<AIClientError>(run(settingsFor()).error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), AIClientError::Kind::httpError);
    EXPECT_EQ(error->status(), 307);
    EXPECT_TRUE(other.requests.isEmpty());
}

TEST_F(OpenAIClientTest, TheKeyCheckAsksForTheModels)
{
    struct Case
    {
        int status;
        QByteArray body;
        std::optional<AIClientError::Kind> kind;
    };
    // The key check maps statuses the same way streaming does.
    const Case cases[] = {
        {200, "{\"data\":[]}", std::nullopt},
        {401, "", AIClientError::Kind::invalidAPIKey},
        {429, "insufficient_quota", AIClientError::Kind::billingRequired},
        {429, "\xff insufficient_quota", std::nullopt},
    };
    for (const Case &c : cases) {
        server.requests.clear();
        server.setHandler(
            [&](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
                exchange.respond(c.status, c.body);
            });
        // The base ends in a slash, yet the check must still be a GET to /v1/models carrying the
        // bearer key.
        QFuture<void> future = OpenAIClient().testConnection(settingsFor("/v1/"), "sk-check");
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_EQ(server.requests.first().method, "GET");
        EXPECT_EQ(server.requests.first().target, "/v1/models");
        EXPECT_EQ(server.requests.first().headers.value("authorization"), "Bearer sk-check");
        std::exception_ptr failure;
        // waitForFinished raises the future's failure again; it is caught here so it can be sorted
        // by type.
        try {
            future.waitForFinished();
        } catch (...) {
            failure = std::current_exception();
        }
        if (c.status == 200) {
            EXPECT_FALSE(failure);
        } else if (c.kind) {
            const auto error = errorOf<AIClientError>(failure);
            ASSERT_TRUE(error) << c.status;
            EXPECT_EQ(error->kind(), *c.kind);
        } else {
            // A body that is not UTF-8 counts as absent: plain rate limiting.
            EXPECT_TRUE(errorOf<AppError>(failure));
        }
    }
}

TEST(OpenAIClientParseTest, EventLines)
{
    struct Case
    {
        const char *line;
        std::optional<SSEFragment> expected;
    };
    // A line counts only if it starts exactly with data:, matching case and with no leading space.
    // Whitespace after the colon is optional, and a tab before or spaces after [DONE] are allowed.
    // A data line yields content only when the first choice's delta holds a string, even an empty
    // one. Later choices are ignored, and blank, non-JSON or error payloads give nothing.
    const Case cases[] = {
        {"data: [DONE]", SSEFragment::done()},
        {"data:[DONE]", SSEFragment::done()},
        {"data:\t[DONE]  ", SSEFragment::done()},
        {"Data: [DONE]", std::nullopt},
        {" data: [DONE]", std::nullopt},
        {"event: message", std::nullopt},
        {": keep-alive", std::nullopt},
        {"", std::nullopt},
        {"data:   ", std::nullopt},
        {"data: not json", std::nullopt},
        {R"(data: {"choices":[]})", std::nullopt},
        {R"(data: {"choices":[{"delta":{}}]})", std::nullopt},
        {R"(data: {"choices":[{"delta":{"content":null}}]})", std::nullopt},
        {R"(data: {"choices":[{"delta":{"content":""}}]})", SSEFragment::content("")},
        {R"(data: {"choices":[{"delta":{"content":"a"}},{"delta":{"content":"b"}}]})",
         SSEFragment::content("a")},
        {R"(data: {"choices":[{"delta":{"content":5}}]})", std::nullopt},
        {R"(data: {"choices":[{"text":"a"}]})", std::nullopt},
        {R"(data: {"error":{"message":"x"}})", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OpenAIClient::parseSSELine(QString::fromUtf8(c.line)), c.expected) << c.line;
}

} // namespace
