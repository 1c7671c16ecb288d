/*
 * Holds the provider's endpoints, fixed at construction, and reads the client id and redirect
 * address from an INI file on each call, falling back to a redirect built from the bundle
 * identifier when none is set.
 */
#include "Features/Sync/MicrosoftGraphConfig.h"

#include <QCoreApplication>
#include <QSettings>

namespace mossleaf {

MicrosoftGraphConfig::Endpoints MicrosoftGraphConfig::Endpoints::production()
{
    // graphRoot has no trailing slash because suffixes such as ":/<id>.json:/content" and
    // "/children?..." are appended to it directly.
    return Endpoints{
        QUrl(QStringLiteral("https://login.microsoftonline.com/common/oauth2/v2.0/authorize")),
        QUrl(QStringLiteral("https://login.microsoftonline.com/common/oauth2/v2.0/token")),
        QStringLiteral("https://graph.microsoft.com/v1.0/me/drive/special/approot")};
}

MicrosoftGraphConfig::MicrosoftGraphConfig(QString settingsPath, QString bundleIdentifier,
                                           Endpoints endpoints)
    : m_settingsPath(std::move(settingsPath)), m_bundleIdentifier(std::move(bundleIdentifier)),
      m_endpoints(std::move(endpoints))
{
}

QString MicrosoftGraphConfig::defaultSettingsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/mossleaf-graph.ini");
}

std::optional<QString> MicrosoftGraphConfig::clientID() const
{
    return value(clientIDKey);
}

QString MicrosoftGraphConfig::redirectURI() const
{
    return value(redirectURIKey)
        .value_or(QStringLiteral("msauth.") + m_bundleIdentifier + QStringLiteral("://auth"));
}

const QStringList &MicrosoftGraphConfig::scopes()
{
    static const QStringList scopes{QStringLiteral("Files.ReadWrite.AppFolder"),
                                    QStringLiteral("offline_access")};
    return scopes;
}

std::optional<QString> MicrosoftGraphConfig::value(const QString &key) const
{
    // A fresh reader each time, so an edited file is seen by the next read; QSettings only
    // writes what is set, and nothing is.
    const QSettings settings(m_settingsPath, QSettings::IniFormat);
    const QVariant value = settings.value(key);
    // A number or list in the file, or an empty value, counts as unset.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace mossleaf
