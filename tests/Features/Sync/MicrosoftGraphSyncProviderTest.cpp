/*
 * Tests the web-API sync provider against FakeGraphService on loopback ports. Each provider() call
 * builds a new provider from the ini file, the fake's endpoints and the fixture's keyring, so only
 * the keyring and the ini carry state from one call to the next. Sign-in runs through browse(),
 * which plays the user's browser by fetching the redirect address with a chosen query. The tests
 * then read the fake's recorded requests and the stored tokens. outcomeOf turns whatever a call
 * throws into one short text, so each table of cases compares outcomes directly.
 */
#include "Features/Sync/MicrosoftGraphSyncProvider.h"
#include "Features/Sync/DriveItemListResponse.h"
#include "Features/Sync/GraphNotePayload.h"
#include "Features/Sync/LoopbackRedirectListener.h"
#include "Features/Sync/OAuthTokenSet.h"
#include "Features/Sync/SyncProviderError.h"
#include "Features/Sync/TokenResponse.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"
#include "Storage/DecodingError.h"

#include "FakeGraphService.h"
#include "SyncDevice.h"
#include "WaitFor.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

using Kind = AppError::Kind;

// What a call threw, as one comparable text.
QString outcomeOf(const std::function<void()> &call)
{
    // Exceptions other than these three types are not caught here and end the test. Any
    // SyncProviderError kind other than notFound reads as corrupted.
    try {
        call();
        return QStringLiteral("ok");
    } catch (const AppError &error) {
        switch (error.kind()) {
        case Kind::authenticationRequired:
            return QStringLiteral("authenticationRequired");
        case Kind::permissionDenied:
            return QStringLiteral("permissionDenied");
        case Kind::syncConflict:
            return QStringLiteral("syncConflict");
        case Kind::cloudUnavailable:
            return QStringLiteral("cloudUnavailable");
        case Kind::apiRateLimited:
            // A 429 with a Retry-After of 120 gives apiRateLimited 120; with no usable value, only
            // the kind is written.
            return error.retryAfter() ? QStringLiteral("apiRateLimited %1").arg(*error.retryAfter())
                                      : QStringLiteral("apiRateLimited");
        default:
            return QStringLiteral("other AppError");
        }
    } catch (const SyncProviderError &error) {
        return error.kind() == SyncProviderError::Kind::notFound ? QStringLiteral("notFound")
                                                                 : QStringLiteral("corrupted");
    } catch (const DecodingError &) {
        return QStringLiteral("DecodingError");
    }
}

QSet<QString> keysOf(const QByteArray &json)
{
    // A document that is not an object yields an empty set, since object() then returns an empty
    // object.
    const QStringList keys = QJsonDocument::fromJson(json).object().keys();
    return QSet<QString>(keys.begin(), keys.end());
}

class MicrosoftGraphSyncProviderTest : public testing::Test
{
protected:
    // Removes the stored tokens; the keyring service name is already unique per fixture.
    void TearDown() override { keychain.remove(MicrosoftGraphSyncProvider::tokenAccount); }

    QString iniPath() const { return m_directory.filePath("mossleaf-graph.ini"); }
    void writeIni(const QByteArray &text)
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keys are written under [General], which QSettings reads as top-level keys.
        file.write("[General]\n" + text);
    }
    void signInSettings(const QByteArray &redirect = "http://127.0.0.1/auth")
    {
        // The default redirect has no port, yet the sign-in test finds a port in the authorize
        // address, so sign-in picks a port of its own for a loopback redirect.
        writeIni("MicrosoftEntraClientID=client-1\nMicrosoftEntraRedirectURI=" + redirect + "\n");
    }
    MicrosoftGraphConfig config() const
    {
        return MicrosoftGraphConfig(iniPath(), QStringLiteral("com.mossleaf.app"),
                                    service.endpoints());
    }
    MicrosoftGraphSyncProvider provider()
    {
        // Sign-in opens addresses through browse() instead of a real browser.
        return MicrosoftGraphSyncProvider(keychain, config(),
                                          [this](const QUrl &url) { return browse(url); });
    }
    // The keyring keeps whole seconds: the stored time is cut down to one.
    void storeTokens(double secondsLeft, std::optional<QString> refreshToken)
    {
        storeTokensExpiringAt(Date::now().addingSeconds(secondsLeft), std::move(refreshToken));
    }
    void storeTokensExpiringAt(Date expiresAt, std::optional<QString> refreshToken)
    {
        // A throwaway provider writes the set to the keyring. The access token is always access-1,
        // the one the fake accepts by default.
        provider().saveTokens(
            OAuthTokenSet{QStringLiteral("access-1"), std::move(refreshToken), expiresAt});
    }

    // The user's browser: signs in and is sent back to the redirect address.
    bool browse(const QUrl &url)
    {
        // Every address is recorded, and its challenge is handed to the fake before anything else,
        // so even a browser that fails to open leaves the challenge set.
        opened.append(url);
        const QUrlQuery query(url);
        service.challenge = query.queryItemValue(QStringLiteral("code_challenge"));
        if (!browserOpens)
            return false;
        // The redirect address comes from the authorize query itself, so the loopback port sign-in
        // chose is the one called back. The GET is started here and not waited for.
        QUrl callback(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        callback.setQuery(callbackQuery(query.queryItemValue(QStringLiteral("state"))));
        browser.get(QNetworkRequest(callback));
        return true;
    }

    QTemporaryDir m_directory;
    FakeGraphService service;
    KeychainService keychain{QStringLiteral("com.mossleaf.test.graph.") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces)};
    QNetworkAccessManager browser;
    QList<QUrl> opened;
    bool browserOpens = true;
    // By default the callback carries the code the fake issues and the state unchanged.
    std::function<QString(const QString &state)> callbackQuery =
        [](const QString &state) -> QString {
        return QStringLiteral("code=code-1&state=") + state;
    };
};

TEST_F(MicrosoftGraphSyncProviderTest, ConfigurationIsReadFromTheIniOnEveryRead)
{
    // With no ini, the client id is unset and the redirect falls back to the custom-scheme
    // address; empty values count as unset too.
    EXPECT_EQ(config().clientID(), std::nullopt);
    EXPECT_EQ(config().redirectURI(), "msauth.com.mossleaf.app://auth");
    writeIni("MicrosoftEntraClientID=\nMicrosoftEntraRedirectURI=\n");
    EXPECT_EQ(config().clientID(), std::nullopt);
    EXPECT_EQ(config().redirectURI(), "msauth.com.mossleaf.app://auth");

    // A config made earlier sees each later rewrite of the ini. Quoted blanks are kept as given
    // rather than taken as unset.
    const MicrosoftGraphConfig kept = config();
    writeIni("MicrosoftEntraClientID=\"   \"\nMicrosoftEntraRedirectURI=http://127.0.0.1:8400/x\n");
    EXPECT_EQ(kept.clientID(), "   ");
    EXPECT_EQ(kept.redirectURI(), "http://127.0.0.1:8400/x");
    writeIni("MicrosoftEntraClientID=client-2\n");
    EXPECT_EQ(kept.clientID(), "client-2");

    const MicrosoftGraphConfig::Endpoints production =
        MicrosoftGraphConfig::Endpoints::production();
    EXPECT_EQ(production.authorizeEndpoint.scheme(), "https");
    EXPECT_EQ(production.authorizeEndpoint.path(), "/common/oauth2/v2.0/authorize");
    EXPECT_EQ(production.tokenEndpoint.path(), "/common/oauth2/v2.0/token");
    EXPECT_TRUE(production.graphRoot.startsWith("https://"));
    EXPECT_TRUE(production.graphRoot.endsWith("/v1.0/me/drive/special/approot"));
}

TEST_F(MicrosoftGraphSyncProviderTest, WireRecordsEncodeAndDecode)
{
    // Date 1714566896.75 is written as whole-second UTC text and decodes as Date(1714566896), so
    // the fraction is dropped. An absent refresh token leaves out its key.
    const Date date(1714566896.75);
    const QByteArray bare = OAuthTokenSet{"a", std::nullopt, date}.encoded();
    EXPECT_EQ(keysOf(bare), (QSet<QString>{"accessToken", "expiresAt"}));
    EXPECT_TRUE(bare.contains("\"2024-05-01T12:34:56Z\""));
    EXPECT_EQ(OAuthTokenSet::decode(bare), (OAuthTokenSet{"a", std::nullopt, Date(1714566896)}));
    const OAuthTokenSet full{"a", QStringLiteral("r"), Date(1714566896)};
    EXPECT_EQ(OAuthTokenSet::decode(full.encoded()), full);

    // A refresh_token of null decodes as absent. A text expires_in, a missing access_token or an
    // array is a DecodingError.
    EXPECT_EQ(TokenResponse::decode(R"({"access_token":"t","expires_in":3600})"),
              (TokenResponse{"t", std::nullopt, 3600}));
    EXPECT_EQ(TokenResponse::decode(R"({"access_token":"t","refresh_token":null,"expires_in":5})")
                  .refreshToken,
              std::nullopt);
    EXPECT_TRUE(DriveItemListResponse::decode(R"({"value":[]})").value.isEmpty());
    for (const QByteArray &bad : {
             QByteArray(R"({"access_token":"t","expires_in":"3600"})"),
             QByteArray(R"({"expires_in":3600})"),
             QByteArray("[]"),
         })
        EXPECT_EQ(outcomeOf([&] { TokenResponse::decode(bad); }), "DecodingError") << bad.data();
    // A listing fails to decode as a whole when value is missing or not an array, a date is not a
    // date, or any single item has a name that is not text.
    for (const QByteArray &bad : {
             QByteArray(R"({})"),
             QByteArray(R"({"value":{}})"),
             QByteArray(R"({"value":[{"name":"a.json","lastModifiedDateTime":"x"}]})"),
             QByteArray(
                 R"({"value":[{"name":"a.json","lastModifiedDateTime":"2024-05-01T12:34:56Z"},)"
                 R"({"name":3,"lastModifiedDateTime":"2024-05-01T12:34:56Z"}]})"),
         })
        EXPECT_EQ(outcomeOf([&] { DriveItemListResponse::decode(bad); }), "DecodingError")
            << bad.data();

    // documentJSON travels as base64 and the note id as UUID text. Decoding accepts the id in
    // lower case too and drops the fraction of updatedAt.
    const GraphNotePayload payload{
        QUuid::createUuid(), "제목", "{\"a\":\"/\"}", "본문", date, "hash", "device"};
    const QByteArray encoded = payload.encoded();
    EXPECT_TRUE(encoded.contains(UuidText::toText(payload.noteID).toLatin1()));
    EXPECT_TRUE(encoded.contains(payload.documentJSON.toBase64()));
    GraphNotePayload expected = payload;
    expected.updatedAt = Date(1714566896);
    EXPECT_EQ(GraphNotePayload::decode(encoded), expected);
    const QByteArray lower =
        QByteArray(encoded).replace(UuidText::toText(payload.noteID).toLatin1(),
                                    UuidText::toText(payload.noteID).toLower().toLatin1());
    EXPECT_EQ(GraphNotePayload::decode(lower), expected);

    GraphNotePayload empty = payload;
    empty.documentJSON.clear();
    EXPECT_TRUE(empty.encoded().contains("\"documentJSON\":\"\""));
    EXPECT_TRUE(GraphNotePayload::decode(empty.encoded()).documentJSON.isEmpty());
    // A '*' at the start of the base64 text makes the whole payload fail to decode.
    EXPECT_EQ(outcomeOf([&] {
                  GraphNotePayload::decode(
                      QByteArray(encoded).replace("\"documentJSON\":\"", "\"documentJSON\":\"*"));
              }),
              "DecodingError");
}

TEST_F(MicrosoftGraphSyncProviderTest, FormBodyAndAuthorizeAddress)
{
    // Everything except letters, digits and - . _ ~ is percent-encoded. A space becomes %20 rather
    // than '+', and non-ASCII becomes its UTF-8 bytes. Pairs keep their order.
    EXPECT_EQ(MicrosoftGraphSyncProvider::formEncodedBody(
                  {{"v", "a b+c&d=e-._~Z9"}, {"client_id", "한"}}),
              "v=a%20b%2Bc%26d%3De-._~Z9&client_id=%ED%95%9C");

    signInSettings();
    const QUrl url = MicrosoftGraphSyncProvider::authorizeURL(
        config(), "client-1", "http://127.0.0.1:9/auth", "challenge", "state");
    EXPECT_EQ(url.adjusted(QUrl::RemoveQuery), service.endpoints().authorizeEndpoint);
    QStringList names;
    for (const auto &[name, value] : QUrlQuery(url).queryItems())
        names.append(name);
    // The query items come in this fixed order, and the two scopes are joined by an encoded space.
    EXPECT_EQ(names, (QStringList{"client_id", "response_type", "redirect_uri", "response_mode",
                                  "scope", "code_challenge", "code_challenge_method", "state"}));
    EXPECT_TRUE(url.query(QUrl::FullyEncoded)
                    .contains("scope=Files.ReadWrite.AppFolder%20offline_access&"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue("redirect_uri", QUrl::FullyDecoded),
              "http://127.0.0.1:9/auth");
}

TEST_F(MicrosoftGraphSyncProviderTest, StatusesMapToErrors)
{
    const struct
    {
        int status;
        QByteArray retryAfter;
        QString outcome;
    } cases[] = {
        {200, "", "ok"},
        {204, "", "ok"},
        {299, "", "ok"},
        {301, "", "cloudUnavailable"},
        {400, "", "cloudUnavailable"},
        {401, "", "authenticationRequired"},
        {403, "", "permissionDenied"},
        {404, "", "notFound"},
        {409, "", "syncConflict"},
        {429, "120", "apiRateLimited 120"},
        {429, "1.5", "apiRateLimited 1.5"},
        {429, "Wed, 21 Oct 2015 07:28:00 GMT", "apiRateLimited"},
        {429, "", "apiRateLimited"},
        {429, "inf", "apiRateLimited"},
        {429, "nan", "apiRateLimited"},
        {429, "-5", "apiRateLimited"},
        {500, "", "cloudUnavailable"},
        {503, "", "cloudUnavailable"},
        {600, "", "cloudUnavailable"},
    };
    // Any status from 200 to 299 passes. 401, 403, 404, 409 and 429 have their own outcomes, and
    // other 3xx, 4xx and 5xx statuses, and 600, read as cloudUnavailable. Retry-After is kept only
    // as finite non-negative seconds, fractions included: 1.5 stays 1.5, while an HTTP date, a
    // blank, inf, nan or -5 give none.
    for (const auto &item : cases)
        EXPECT_EQ(
            outcomeOf([&] { MicrosoftGraphSyncProvider::validate(item.status, item.retryAfter); }),
            item.outcome)
            << item.status << " " << item.retryAfter.data();
}

TEST_F(MicrosoftGraphSyncProviderTest, SignInExchangesTheCodeThroughTheLoopbackAndStoresTokens)
{
    signInSettings();
    const Date before = Date::now();
    // authenticate() has finished the browser callback and the code exchange by the time it
    // returns, so the checks below run at once.
    provider().authenticate();
    const Date after = Date::now();

    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery authorize(opened.first());
    const QUrl redirect(authorize.queryItemValue("redirect_uri", QUrl::FullyDecoded));
    EXPECT_EQ(redirect.host(), "127.0.0.1");
    EXPECT_GT(redirect.port(), 0);
    EXPECT_EQ(redirect.path(), "/auth");
    EXPECT_EQ(authorize.queryItemValue("client_id"), "client-1");
    EXPECT_EQ(authorize.queryItemValue("code_challenge_method"), "S256");
    EXPECT_EQ(authorize.queryItemValue("state").size(), 22);

    const QList<LocalHttpServer::Request> requests = service.tokenRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, "POST");
    EXPECT_EQ(requests.first().headers.value("content-type"), "application/x-www-form-urlencoded");
    const QMap<QString, QString> fields = FakeGraphService::formFields(requests.first().body);
    // QMap keys come out sorted, so this checks the exact set of five fields. The redirect_uri
    // sent equals the one in the authorize address, port included.
    EXPECT_EQ(fields.keys(),
              (QStringList{"client_id", "code", "code_verifier", "grant_type", "redirect_uri"}));
    EXPECT_EQ(fields.value("grant_type"), "authorization_code");
    EXPECT_EQ(fields.value("redirect_uri"), redirect.toString());

    const std::optional<OAuthTokenSet> tokens = provider().loadTokens();
    ASSERT_TRUE(tokens);
    EXPECT_EQ(tokens->accessToken, "access-1");
    EXPECT_EQ(tokens->refreshToken, "refresh-1");
    // The stored expiry is cut to whole seconds, so the lower bound uses the floor of the start
    // time plus the 3600 s the fake grants.
    EXPECT_GE(tokens->expiresAt, Date(std::floor(before.secondsSince1970()) + 3600));
    EXPECT_LE(tokens->expiresAt, after.addingSeconds(3600));

    provider().signOut();
    EXPECT_EQ(provider().loadTokens(), std::nullopt);
    // Signing out a second time, with nothing stored, does not throw.
    EXPECT_NO_THROW(provider().signOut());
}

TEST_F(MicrosoftGraphSyncProviderTest, FailedSignInsKeepTheStoredTokens)
{
    const struct
    {
        const char *name;
        QByteArray ini;
        bool browserOpens;
        std::function<QString(const QString &)> callback;
        QString outcome;
        int tokenRequests;
    } cases[] = {
        {"no client id",
         "MicrosoftEntraRedirectURI=http://127.0.0.1/auth\n",
         true,
         {},
         "authenticationRequired",
         0},
        {"custom scheme",
         "MicrosoftEntraClientID=client-1\n",
         true,
         {},
         "authenticationRequired",
         0},
        {"other host",
         "MicrosoftEntraClientID=c\nMicrosoftEntraRedirectURI=http://example.org/\n",
         true,
         {},
         "authenticationRequired",
         0},
        {"no browser", "", false, {}, "authenticationRequired", 0},
        {"state in other case", "", true,
         [](const QString &state) -> QString {
             return "code=code-1&state=" + state.toUpper() + "x";
         },
         "authenticationRequired", 0},
        {"error and no code", "", true,
         [](const QString &state) -> QString { return "error=access_denied&state=" + state; },
         "authenticationRequired", 0},
        {"second state ignored", "", true,
         [](const QString &state) -> QString { return "state=" + state + "&state=x&code=code-1"; },
         "ok", 1},
        {"first state compared", "", true,
         [](const QString &state) -> QString { return "state=x&state=" + state + "&code=code-1"; },
         "authenticationRequired", 0},
        {"code refused", "", true,
         [](const QString &state) -> QString { return "code=other&state=" + state; },
         "cloudUnavailable", 1},
    };
    // Each case resets the requests, opened, the ini and the stored tokens. A case without a
    // callback keeps the one left by the case before it, which is why those cases come first and
    // get the default.
    for (const auto &item : cases) {
        service.api.requests.clear();
        opened.clear();
        if (item.ini.isEmpty())
            signInSettings();
        else
            writeIni(item.ini);
        browserOpens = item.browserOpens;
        if (item.callback)
            callbackQuery = item.callback;
        storeTokens(3600, QStringLiteral("stored"));
        const std::optional<OAuthTokenSet> stored = provider().loadTokens();

        EXPECT_EQ(outcomeOf([&] { provider().authenticate(); }), item.outcome) << item.name;
        EXPECT_EQ(service.tokenRequests().size(), item.tokenRequests) << item.name;
        // A failed sign-in must leave the earlier tokens exactly as they were.
        if (item.outcome != "ok") {
            EXPECT_EQ(provider().loadTokens(), stored) << item.name;
        }
    }
}

TEST_F(MicrosoftGraphSyncProviderTest, LoopbackListenerTakesOnlyItsPathAndGivesUp)
{
    EXPECT_FALSE(LoopbackRedirectListener(QUrl("msauth.com.mossleaf.app://auth")).isListening());
    EXPECT_FALSE(LoopbackRedirectListener(QUrl("https://127.0.0.1/auth")).isListening());
    EXPECT_FALSE(LoopbackRedirectListener(QUrl("http://localhost/auth")).isListening());

    LoopbackRedirectListener listener(QUrl("http://127.0.0.1/auth"));
    ASSERT_TRUE(listener.isListening());
    QUrl other = listener.redirectURI();
    // A request on another path is answered with a 404 and is not taken as the callback, so the
    // short wait returns nothing.
    other.setPath("/favicon.ico");
    std::unique_ptr<QNetworkReply> stray(browser.get(QNetworkRequest(other)));
    EXPECT_EQ(listener.waitForCallback(std::chrono::milliseconds(300)), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return stray->isFinished(); }));
    EXPECT_EQ(stray->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

    QUrl callback = listener.redirectURI();
    callback.setQuery("code=a%20b&state=s");
    std::unique_ptr<QNetworkReply> reply(browser.get(QNetworkRequest(callback)));
    const std::optional<QUrl> received = listener.waitForCallback(std::chrono::seconds(10));
    ASSERT_TRUE(received);
    // The callback query arrives still encoded, and decoding it gives a b. The browser is answered
    // with a 200 page.
    EXPECT_EQ(QUrlQuery(*received).queryItemValue("code", QUrl::FullyDecoded), "a b");
    ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(QString::fromUtf8(reply->readAll()).contains("로그인을 마쳤습니다."));
}

TEST_F(MicrosoftGraphSyncProviderTest, TokensAreRefreshedWithinSixtySeconds)
{
    signInSettings();
    // Whole seconds, so that what is stored is exactly 61 s, then at most 60 s, from now.
    const double now = Date::now().secondsSince1970();
    // With 61 s left, the stored token is used as it is, and no token request is made.
    storeTokensExpiringAt(Date(std::ceil(now) + 61), QStringLiteral("stored"));
    EXPECT_EQ(provider().validAccessToken(), "access-1");
    EXPECT_TRUE(service.tokenRequests().isEmpty());

    // With at most 60 s left, the token is refreshed. The answer has no refresh_token, so the
    // stored one is kept, and the new expiry is about now plus 3600.
    storeTokensExpiringAt(Date(std::floor(now) + 60), QStringLiteral("stored"));
    service.tokenAnswer = R"({"access_token":"access-2","expires_in":3600})";
    EXPECT_EQ(provider().validAccessToken(), "access-2");
    ASSERT_EQ(service.tokenRequests().size(), 1);
    const QMap<QString, QString> fields =
        FakeGraphService::formFields(service.tokenRequests().first().body);
    // A refresh sends exactly these four fields, the redirect URI included.
    EXPECT_EQ(fields, (QMap<QString, QString>{{"client_id", "client-1"},
                                              {"grant_type", "refresh_token"},
                                              {"refresh_token", "stored"},
                                              {"redirect_uri", "http://127.0.0.1/auth"}}));
    EXPECT_EQ(provider().loadTokens()->refreshToken, "stored");
    EXPECT_GT(provider().loadTokens()->expiresAt, Date::now().addingSeconds(3500));

    // An already expired token is refreshed too, and a refresh_token in the answer replaces the
    // stored one.
    storeTokens(0, QStringLiteral("stored"));
    service.tokenAnswer = R"({"access_token":"access-3","refresh_token":"new","expires_in":60})";
    EXPECT_EQ(provider().validAccessToken(), "access-3");
    EXPECT_EQ(provider().loadTokens()->refreshToken, "new");

    const struct
    {
        const char *name;
        std::optional<QString> refreshToken;
        int status;
        QString outcome;
        int requests;
    } failures[] = {
        {"no refresh token", std::nullopt, 200, "authenticationRequired", 0},
        {"refused", QStringLiteral("stored"), 400, "cloudUnavailable", 1},
        {"signed out there", QStringLiteral("stored"), 401, "authenticationRequired", 1},
        {"not found", QStringLiteral("stored"), 404, "notFound", 1},
    };
    // Each failure starts from tokens with 30 s left, so a refresh is due. Without a refresh
    // token, no request is sent. A 400 reads as cloudUnavailable, a 401 as authenticationRequired
    // and a 404 as notFound. The stored tokens stay unchanged in every case.
    for (const auto &item : failures) {
        service.api.requests.clear();
        service.tokenStatus = item.status;
        storeTokens(30, item.refreshToken);
        const std::optional<OAuthTokenSet> stored = provider().loadTokens();
        EXPECT_EQ(outcomeOf([&] { provider().validAccessToken(); }), item.outcome) << item.name;
        EXPECT_EQ(service.tokenRequests().size(), item.requests) << item.name;
        EXPECT_EQ(provider().loadTokens(), stored) << item.name;
    }

    // Keyring data that is not a token record makes the call throw DecodingError instead of
    // counting as no tokens.
    keychain.save("not json", MicrosoftGraphSyncProvider::tokenAccount);
    EXPECT_EQ(outcomeOf([&] { provider().validAccessToken(); }), "DecodingError");
}

TEST_F(MicrosoftGraphSyncProviderTest, NotesTravelAsJsonFilesOfTheAppFolder)
{
    signInSettings();
    storeTokens(3600, std::nullopt);
    MicrosoftGraphSyncProvider graph = provider();
    // An empty folder lists no notes.
    EXPECT_TRUE(graph.listRemoteNotes().isEmpty());

    const SyncDocument document{QUuid::createUuid(), "제목", "{\"type\":\"doc\"}",  "본문",
                                Date(1714566896.5),  "hash", QStringLiteral("rev"), "device-a"};
    const QString id = UuidText::toText(document.noteID);
    // Each note is one file named by its UUID text plus .json. It is sent with PUT as JSON under
    // the stored bearer token.
    graph.upload(document);
    ASSERT_TRUE(service.files.contains(id + ".json"));
    const LocalHttpServer::Request put = service.api.requests.last();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.headers.value("content-type"), "application/json");
    EXPECT_EQ(put.headers.value("authorization"), "Bearer access-1");

    // The download loses baseRevision and the fraction of updatedAt.
    SyncDocument expected = document;
    expected.baseRevision.reset();
    expected.updatedAt = Date(1714566896);
    EXPECT_EQ(graph.download(id), expected);
    // The drive's redirect to its content host carries no token there.
    ASSERT_EQ(service.content.requests.size(), 1);
    EXPECT_FALSE(service.content.requests.first().headers.contains("authorization"));

    // A file holding another note is never taken for this one.
    const QString otherID = UuidText::toText(QUuid::createUuid());
    // The copy holds the same bytes under another name, so the note id inside it does not match
    // the id asked for.
    service.files.insert(otherID + ".json", service.files.value(id + ".json"));
    EXPECT_EQ(outcomeOf([&] { graph.download(otherID); }), "corrupted");
    service.files.remove(otherID + ".json");

    const QList<RemoteNote> listed = graph.listRemoteNotes();
    ASSERT_EQ(listed.size(), 1);
    // A listed note's id and title are both the name without .json; the hash is empty and the last
    // field is absent.
    EXPECT_EQ(listed.first(), (RemoteNote{id, id, Date(1714566896), QString(), std::nullopt}));

    // Ids go into the address as given, case and all.
    EXPECT_EQ(outcomeOf([&] { graph.download(id.toLower()); }), "notFound");
    EXPECT_TRUE(service.api.requests.last().target.endsWith(
        QByteArray(":/" + id.toLower().toLatin1() + ".json:/content")));
    graph.deleteNote(id);
    EXPECT_EQ(service.api.requests.last().method, "DELETE");
    EXPECT_TRUE(
        service.api.requests.last().target.endsWith(QByteArray(":/" + id.toLatin1() + ".json")));
    EXPECT_TRUE(service.files.isEmpty());
    // Deleting or downloading a note that is gone reads as notFound.
    EXPECT_EQ(outcomeOf([&] { graph.deleteNote(id); }), "notFound");
    EXPECT_EQ(outcomeOf([&] { graph.download(id); }), "notFound");

    // Ids that are empty or hold a slash, dots or escapes are refused as notFound before any
    // request, so the count of sent requests must stay the same.
    const qsizetype sent = service.api.requests.size();
    for (const QString &bad :
         {QStringLiteral("../x"), QString(), QStringLiteral("A/B"), QStringLiteral("%2e%2e%2fx")}) {
        EXPECT_EQ(outcomeOf([&] { graph.download(bad); }), "notFound") << bad.toStdString();
        EXPECT_EQ(outcomeOf([&] { graph.deleteNote(bad); }), "notFound") << bad.toStdString();
    }
    EXPECT_EQ(service.api.requests.size(), sent);
}

TEST_F(MicrosoftGraphSyncProviderTest, ListingKeepsTheServicesOrderAndOnlyJsonNames)
{
    signInSettings();
    storeTokens(3600, std::nullopt);
    // Traced: B.json gives B; c.JSON and notes.txt are dropped since the suffix match is exact;
    // .json gives an empty id; A.json gives A. The service's order is kept.
    service.listingOverride = {"B.json", "c.JSON", "notes.txt", ".json", "A.json"};
    QStringList ids;
    for (const RemoteNote &note : provider().listRemoteNotes()) {
        EXPECT_EQ(note.title, note.id);
        EXPECT_TRUE(note.contentHash.isEmpty());
        ids.append(note.id);
    }
    EXPECT_EQ(ids, (QStringList{"B", "", "A"}));
}

TEST_F(MicrosoftGraphSyncProviderTest, WithoutTokensNothingIsSent)
{
    signInSettings();
    MicrosoftGraphSyncProvider graph = provider();
    // With no stored tokens, every call fails with authenticationRequired before anything is sent.
    const SyncDocument document{QUuid::createUuid(), "t", "{}", "", Date(1), "", std::nullopt, "d"};
    const QString id = UuidText::toText(document.noteID);
    for (const auto &call : std::initializer_list<std::function<void()>>{
             [&] { graph.listRemoteNotes(); }, [&] { graph.upload(document); },
             [&] { graph.download(id); }, [&] { graph.deleteNote(id); }})
        EXPECT_EQ(outcomeOf(call), "authenticationRequired");
    EXPECT_TRUE(service.api.requests.isEmpty());

    // A token the service no longer takes.
    storeTokens(3600, std::nullopt);
    // The fake now answers 401 to access-1, which the provider reports as authenticationRequired.
    service.acceptedToken = "other";
    EXPECT_EQ(outcomeOf([&] { graph.listRemoteNotes(); }), "authenticationRequired");
}

TEST_F(MicrosoftGraphSyncProviderTest, TwoDevicesSyncThroughTheService)
{
    signInSettings();
    storeTokens(3600, std::nullopt);
    MicrosoftGraphSyncProvider graph = provider();
    // Two devices, each with its own notes, share one provider and so one remote folder.
    SyncDevice a(QStringLiteral("device-a"));
    SyncDevice b(QStringLiteral("device-b"));
    const Note note = a.createNote("제목", "본문");
    EXPECT_EQ(a.useCase.sync(note.id, graph), SyncOutcome::uploaded());
    EXPECT_EQ(a.useCase.sync(note.id, graph), SyncOutcome::upToDate());

    b.database.noteRepository->insert(note);
    b.save(b.note(note.id), "새 제목", "새 본문");
    // b edits its own copy while the remote file still holds what a uploaded, so its sync finds a
    // conflict.
    EXPECT_EQ(b.useCase.sync(note.id, graph).kind, SyncOutcome::Kind::conflict);
    // Keeping the local side sends b's version, which a then downloads.
    b.useCase.resolve(*b.useCase.sync(note.id, graph).conflict, SyncConflictResolution::keepLocal,
                      graph);
    EXPECT_EQ(a.useCase.sync(note.id, graph), SyncOutcome::downloaded());
    EXPECT_EQ(a.note(note.id).title, "새 제목");
    EXPECT_EQ(a.useCase.sync(note.id, graph), SyncOutcome::upToDate());
}

} // namespace
} // namespace mossleaf
