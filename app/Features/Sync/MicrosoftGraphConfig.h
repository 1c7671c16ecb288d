#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace mossleaf {

// What the web-API provider knows of its registration and of the two services it talks to. The
// registration (client id, redirect address) is deployment data read from a read-only INI file
// on every read; the endpoints are fixed when the configuration is made.
class MicrosoftGraphConfig
{
public:
    struct Endpoints
    {
        QUrl authorizeEndpoint;
        QUrl tokenEndpoint;
        // The application folder of the signed-in user's drive, without a trailing slash; the
        // note operations append path and query text to it.
        QString graphRoot;

        // The public production services.
        static Endpoints production();
    };

    static inline const QString clientIDKey = QStringLiteral("MicrosoftEntraClientID");
    static inline const QString redirectURIKey = QStringLiteral("MicrosoftEntraRedirectURI");

    MicrosoftGraphConfig(QString settingsPath, QString bundleIdentifier,
                         Endpoints endpoints = Endpoints::production());

    // "mossleaf-graph.ini" beside the program.
    static QString defaultSettingsPath();

    // The INI value when it is a text of at least one character, taken as it stands.
    std::optional<QString> clientID() const;
    // The INI value when set, otherwise "msauth.<bundle identifier>://auth".
    QString redirectURI() const;
    static const QStringList &scopes();
    const QUrl &authorizeEndpoint() const { return m_endpoints.authorizeEndpoint; }
    const QUrl &tokenEndpoint() const { return m_endpoints.tokenEndpoint; }
    const QString &graphRoot() const { return m_endpoints.graphRoot; }

private:
    std::optional<QString> value(const QString &key) const;

    QString m_settingsPath;
    QString m_bundleIdentifier;
    Endpoints m_endpoints;
};

} // namespace mossleaf
