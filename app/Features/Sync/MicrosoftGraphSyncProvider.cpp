/*
 * Implements the cloud sync provider over the Microsoft Graph drive API. authenticate runs the
 * PKCE sign-in: it opens the authorize address in the browser, takes the redirect on a loopback
 * listener, checks state and exchanges the code for tokens kept in the keyring. Every note call
 * goes through send, which asks validAccessToken for a token (refreshing and re-saving it near
 * expiry), appends a suffix to the application-folder root and maps the status through validate.
 * Note ids are checked as UUID text before they enter any address.
 */
#include "Features/Sync/MicrosoftGraphSyncProvider.h"

#include "Features/Sync/DriveItemListResponse.h"
#include "Features/Sync/GraphHttpClient.h"
#include "Features/Sync/GraphNotePayload.h"
#include "Features/Sync/LoopbackRedirectListener.h"
#include "Features/Sync/PKCEGenerator.h"
#include "Features/Sync/SyncProviderError.h"
#include "Features/Sync/TokenResponse.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QThread>
#include <QUrlQuery>
#include <cmath>

namespace mossleaf {

namespace {

const QByteArray formContentType = "application/x-www-form-urlencoded";

// What a query may hold unencoded, less "+", "&" and "=", beyond the unreserved characters.
const QByteArray formSafeCharacters = "!$'()*,/:;?@";

// Only the delta-seconds form is read: "2.5" gives 2.5, while an HTTP date, a negative, infinite
// or NaN value gives nullopt.
std::optional<double> retryAfterSeconds(const QByteArray &header)
{
    bool ok = false;
    const double seconds = header.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    return seconds;
}

// The address suffix of one note's file. Only UUID text ever reaches an address: "../x" or "A/B"
// would name another resource.
QString noteSuffix(const QString &id, const QString &ending)
{
    // Throwing here means a bad id fails before any token is loaded or request sent.
    if (!UuidText::fromText(id))
        throw SyncProviderError::notFound();
    return QStringLiteral(":/") + id + ending;
}

} // namespace

MicrosoftGraphSyncProvider::MicrosoftGraphSyncProvider(KeychainService keychain,
                                                       MicrosoftGraphConfig config,
                                                       BrowserOpener openBrowser)
    : m_keychain(std::move(keychain)), m_config(std::move(config)),
      m_openBrowser(std::move(openBrowser))
{
}

void MicrosoftGraphSyncProvider::authenticate()
{
    const std::optional<QString> clientID = m_config.clientID();
    if (!clientID)
        throw AppError::authenticationRequired();
    const QString verifier = PKCEGenerator::makeCodeVerifier();
    const QString challenge = PKCEGenerator::codeChallenge(verifier);
    const QString state = PKCEGenerator::makeState();

    // Only a loopback address can be received here; a custom scheme has no handler.
    const QUrl redirect(m_config.redirectURI(), QUrl::StrictMode);
    // StrictMode parsing plus a non-empty scheme rejects text that is not an absolute address
    // before any listener is built.
    if (!redirect.isValid() || redirect.scheme().isEmpty())
        throw AppError::authenticationRequired();
    LoopbackRedirectListener listener(redirect);
    if (!listener.isListening())
        throw AppError::authenticationRequired();
    // The listener's address carries the real port, and this exact text is sent both in the
    // authorize request and in the code exchange, as OAuth requires the two redirect_uri values to
    // match.
    const QString redirectURI = listener.redirectURI().toString(QUrl::FullyEncoded);
    const QUrl authorize = authorizeURL(m_config, *clientID, redirectURI, challenge, state);
    if (!authorize.isValid() || !m_openBrowser(authorize))
        throw AppError::authenticationRequired();

    const std::optional<QUrl> callback = listener.waitForCallback(signInTimeout);
    if (!callback)
        throw AppError::authenticationRequired();
    const QUrlQuery query(*callback);
    const QString returnedState = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // A differing state means the redirect does not belong to this sign-in, so its code is never
    // redeemed.
    if (returnedState != state || code.isEmpty())
        throw AppError::authenticationRequired();
    exchangeCode(code, verifier, *clientID, redirectURI);
}

void MicrosoftGraphSyncProvider::signOut()
{
    m_keychain.remove(tokenAccount);
}

QList<RemoteNote> MicrosoftGraphSyncProvider::listRemoteNotes()
{
    const DriveItemListResponse listing = DriveItemListResponse::decode(
        send("GET", QStringLiteral("/children?$select=name,lastModifiedDateTime")));
    const QString suffix = QStringLiteral(".json");
    QList<RemoteNote> notes;
    for (const DriveItemListResponse::Item &item : listing.value) {
        // Files not ending in ".json" are skipped; for "abc.json" the text "abc" becomes both
        // leading RemoteNote members, unchecked here until download or deleteNote validates it.
        if (!item.name.endsWith(suffix))
            continue;
        const QString id = item.name.chopped(suffix.size());
        notes.append(RemoteNote{id, id, item.lastModifiedDateTime, QString(), std::nullopt});
    }
    return notes;
}

void MicrosoftGraphSyncProvider::upload(const SyncDocument &document)
{
    // Naming the file from noteID's own UUID text means noteSuffix always accepts it and a note is
    // stored under its own id.
    send("PUT", noteSuffix(UuidText::toText(document.noteID), QStringLiteral(".json:/content")),
         GraphNotePayload::of(document).encoded());
}

SyncDocument MicrosoftGraphSyncProvider::download(const QString &id)
{
    const GraphNotePayload payload =
        GraphNotePayload::decode(send("GET", noteSuffix(id, QStringLiteral(".json:/content"))));
    // Another note's file would overwrite this note with that note's content.
    if (payload.noteID != UuidText::fromText(id))
        throw SyncProviderError::corrupted(id);
    return payload.document();
}

void MicrosoftGraphSyncProvider::deleteNote(const QString &id)
{
    send("DELETE", noteSuffix(id, QStringLiteral(".json")));
}

QString MicrosoftGraphSyncProvider::storeIdentity()
{
    return m_config.graphRoot();
}

QString MicrosoftGraphSyncProvider::validAccessToken()
{
    const std::optional<OAuthTokenSet> tokens = loadTokens();
    if (!tokens)
        throw AppError::authenticationRequired();
    // A token expiring in 90 seconds is used as it is; one expiring in 45 seconds, or already
    // expired, is refreshed first.
    if (tokens->expiresAt > Date::now().addingSeconds(refreshMarginSeconds))
        return tokens->accessToken;
    const std::optional<QString> clientID = m_config.clientID();
    // Without a refresh token or a client id no refresh is possible, so the caller must sign in
    // again.
    if (!tokens->refreshToken || !clientID)
        throw AppError::authenticationRequired();
    const OAuthTokenSet refreshed =
        requestTokens({{QStringLiteral("client_id"), *clientID},
                       {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                       {QStringLiteral("refresh_token"), *tokens->refreshToken},
                       {QStringLiteral("redirect_uri"), m_config.redirectURI()}},
                      tokens->refreshToken);
    // Saving before returning lets the next call find the fresh token instead of refreshing again.
    saveTokens(refreshed);
    return refreshed.accessToken;
}

void MicrosoftGraphSyncProvider::exchangeCode(const QString &code, const QString &codeVerifier,
                                              const QString &clientID, const QString &redirectURI)
{
    saveTokens(requestTokens({{QStringLiteral("client_id"), clientID},
                              {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                              {QStringLiteral("code"), code},
                              {QStringLiteral("redirect_uri"), redirectURI},
                              {QStringLiteral("code_verifier"), codeVerifier}},
                             std::nullopt));
}

std::optional<OAuthTokenSet> MicrosoftGraphSyncProvider::loadTokens() const
{
    const std::optional<QByteArray> bytes = m_keychain.read(tokenAccount);
    if (!bytes)
        return std::nullopt;
    // Bytes that are not a valid token set throw DecodingError rather than reading as signed out.
    return OAuthTokenSet::decode(*bytes);
}

void MicrosoftGraphSyncProvider::saveTokens(const OAuthTokenSet &tokens) const
{
    m_keychain.save(tokens.encoded(), tokenAccount);
}

QUrl MicrosoftGraphSyncProvider::authorizeURL(const MicrosoftGraphConfig &config,
                                              const QString &clientID, const QString &redirectURI,
                                              const QString &codeChallenge, const QString &state)
{
    const FormFields items{
        {QStringLiteral("client_id"), clientID},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("redirect_uri"), redirectURI},
        {QStringLiteral("response_mode"), QStringLiteral("query")},
        {QStringLiteral("scope"), MicrosoftGraphConfig::scopes().join(QLatin1Char(' '))},
        {QStringLiteral("code_challenge"), codeChallenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), state},
    };
    QUrl url = config.authorizeEndpoint();
    // The query text is already percent-encoded, e.g. the scope as
    // "Files.ReadWrite.AppFolder%20offline_access"; in StrictMode an invalid sequence makes the
    // URL invalid, which authenticate checks.
    url.setQuery(QString::fromLatin1(formEncodedBody(items)), QUrl::StrictMode);
    return url;
}

QByteArray MicrosoftGraphSyncProvider::formEncodedBody(const FormFields &fields)
{
    QByteArrayList parts;
    for (const auto &[name, value] : fields)
        parts.append(name.toUtf8() + '=' + QUrl::toPercentEncoding(value, formSafeCharacters));
    return parts.join('&');
}

void MicrosoftGraphSyncProvider::validate(int status, const QByteArray &retryAfter)
{
    if (status >= 200 && status <= 299)
        return;
    switch (status) {
    case 401:
        throw AppError::authenticationRequired();
    case 403:
        throw AppError::permissionDenied();
    case 404:
        throw SyncProviderError::notFound();
    case 409:
        throw AppError::syncConflict();
    case 429:
        throw AppError::apiRateLimited(retryAfterSeconds(retryAfter));
    default:
        throw AppError::cloudUnavailable();
    }
}

bool MicrosoftGraphSyncProvider::openInDesktopBrowser(const QUrl &url)
{
    // The desktop services belong to the GUI thread; a sync worker asks it and waits.
    bool opened = false;
    // Without an application object there is no GUI thread to ask, so the address counts as not
    // opened.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    if (QThread::currentThread() == application->thread())
        return QDesktopServices::openUrl(url);
    // BlockingQueuedConnection runs the lambda on the application's thread and waits, so capturing
    // opened and url by reference stays valid; the check above keeps the GUI thread from blocking
    // on itself.
    QMetaObject::invokeMethod(
        application, [&] { opened = QDesktopServices::openUrl(url); },
        Qt::BlockingQueuedConnection);
    return opened;
}

OAuthTokenSet
MicrosoftGraphSyncProvider::requestTokens(const FormFields &fields,
                                          const std::optional<QString> &storedRefreshToken) const
{
    const GraphHttpClient::Response response =
        GraphHttpClient::send("POST", m_config.tokenEndpoint(), {{"Content-Type", formContentType}},
                              formEncodedBody(fields));
    validate(response.status, response.retryAfter);
    const TokenResponse tokens = TokenResponse::decode(response.body);
    // expiresIn counts from when the answer arrives, so 3600 gives an expiry one hour after now;
    // an answer without a refresh token keeps the stored one.
    return OAuthTokenSet{tokens.accessToken,
                         tokens.refreshToken ? tokens.refreshToken : storedRefreshToken,
                         Date::now().addingSeconds(double(tokens.expiresIn))};
}

QByteArray MicrosoftGraphSyncProvider::send(const QByteArray &method, const QString &suffix,
                                            const QByteArray &body)
{
    const QString token = validAccessToken();
    QList<std::pair<QByteArray, QByteArray>> headers{{"Authorization", "Bearer " + token.toUtf8()}};
    if (method == "PUT")
        headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    const GraphHttpClient::Response response =
        GraphHttpClient::send(method, QUrl(m_config.graphRoot() + suffix), headers, body);
    // The status is checked before the body is returned, so callers only decode bodies of 2xx
    // answers.
    validate(response.status, response.retryAfter);
    return response.body;
}

} // namespace mossleaf
