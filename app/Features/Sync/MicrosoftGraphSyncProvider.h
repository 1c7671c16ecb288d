#pragma once

#include "Features/Sync/CloudSyncProvider.h"
#include "Features/Sync/MicrosoftGraphConfig.h"
#include "Features/Sync/OAuthTokenSet.h"
#include "Services/KeychainService.h"

#include <QList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace mossleaf {

struct TokenResponse;

// Keeps notes as "<UUID>.json" files in the application folder of the user's cloud drive,
// reached through the Microsoft Graph API after an OAuth sign-in with PKCE in the desktop
// browser, which returns to a one-shot listener on 127.0.0.1. The token set lives only in the
// keyring and is refreshed shortly before it expires; no token is logged or shown. Synchronous:
// every call waits for its answers on the calling thread.
class MicrosoftGraphSyncProvider : public CloudSyncProvider
{
public:
    static inline const QString tokenAccount = QStringLiteral("microsoftGraphTokens");
    // How long a sign-in waits for the browser to come back.
    static constexpr std::chrono::minutes signInTimeout{10};
    // A token expiring within this time is refreshed before use.
    static constexpr double refreshMarginSeconds = 60;

    // Opens an address in the desktop browser; false when it could not be handed on.
    using BrowserOpener = std::function<bool(const QUrl &)>;
    using FormFields = QList<std::pair<QString, QString>>;

    MicrosoftGraphSyncProvider(KeychainService keychain, MicrosoftGraphConfig config,
                               BrowserOpener openBrowser = openInDesktopBrowser);

    // The sign-in: authorization code with PKCE (S256); ends with a stored token set. Throws
    // AppError authenticationRequired without a client id, for a redirect address that is not
    // http://127.0.0.1, a browser that cannot be opened, no answer within signInTimeout, or an
    // answer whose "state" differs or that carries no "code".
    void authenticate() override;
    // Forgets the token set; the browser's own sign-in is left alone.
    void signOut() override;
    QList<RemoteNote> listRemoteNotes() override;
    void upload(const SyncDocument &document) override;
    // Ids must be UUID text (either case); any other text is notFound and nothing is sent. A
    // file holding another note's id is SyncProviderError corrupted.
    SyncDocument download(const QString &id) override;
    void deleteNote(const QString &id) override;
    // The application folder's address.
    QString storeIdentity() override;

    // The stored access token, refreshed first when it expires within refreshMarginSeconds.
    QString validAccessToken();
    void exchangeCode(const QString &code, const QString &codeVerifier, const QString &clientID,
                      const QString &redirectURI);
    std::optional<OAuthTokenSet> loadTokens() const;
    void saveTokens(const OAuthTokenSet &tokens) const;

    // The authorize address with its eight query items in order.
    static QUrl authorizeURL(const MicrosoftGraphConfig &config, const QString &clientID,
                             const QString &redirectURI, const QString &codeChallenge,
                             const QString &state);
    // application/x-www-form-urlencoded: names as they stand, values percent-encoded except
    // letters, digits and "-._~" and the other query characters but "+&=".
    static QByteArray formEncodedBody(const FormFields &fields);
    // Returns for 2xx; otherwise 401 authenticationRequired, 403 permissionDenied, 404
    // SyncProviderError notFound, 409 syncConflict, 429 apiRateLimited (with the seconds of a
    // finite, non-negative "Retry-After"), anything else cloudUnavailable.
    static void validate(int status, const QByteArray &retryAfter);
    static bool openInDesktopBrowser(const QUrl &url);

private:
    OAuthTokenSet requestTokens(const FormFields &fields,
                                const std::optional<QString> &storedRefreshToken) const;
    QByteArray send(const QByteArray &method, const QString &suffix,
                    const QByteArray &body = QByteArray());

    KeychainService m_keychain;
    MicrosoftGraphConfig m_config;
    BrowserOpener m_openBrowser;
};

} // namespace mossleaf
