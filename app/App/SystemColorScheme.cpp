/*
 * Tracks whether the desktop prefers a dark appearance. The preference comes from the freedesktop
 * Settings portal, read once without blocking and then followed through its SettingChanged signal.
 * When the portal gives no usable answer, the platform palette's lightness decides instead.
 * changed fires only when the effective answer flips, whatever the source.
 */
#include "App/SystemColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPalette>

namespace mossleaf {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// The portal's Read wraps the value in one variant more than its signal does.
QVariant unwrapped(QVariant value)
{
    // Strips each nested QDBusVariant layer until a plain value is left, so values from Read and
    // from the signal come out the same.
    while (value.canConvert<QDBusVariant>() &&
           value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

SystemColorScheme::SystemColorScheme(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is read, and isDark falls back to the palette for good.
    if (!bus.isConnected())
        return;
    // The portal reports every setting change; settingChanged keeps only the colour-scheme key.
    bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                       QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    // Asked without waiting, so a slow or missing portal never holds up the window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                // The watcher is freed once its reply has been handled, whatever the outcome.
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                // On an error, such as a missing portal, the preference stays unset and the
                // palette decides.
                if (!reply.isError())
                    applyPortalValue(reply.value().variant());
            });
}

// Useful for tests: applyPortalValue alone sets the preference.
SystemColorScheme::SystemColorScheme(Detached, QObject *parent) : QObject(parent) {}

bool SystemColorScheme::isDark() const
{
    if (m_portalPrefersDark)
        return *m_portalPrefersDark;
    const QPalette palette = QGuiApplication::palette();
    // A window background darker than its text counts as dark, for example a window lightness of
    // 40 against text at 230.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

std::optional<bool> SystemColorScheme::preferenceFromPortalValue(const QVariant &value)
{
    const QVariant inner = unwrapped(value);
    // Only an unsigned 32-bit value counts; a signed 1 gives no preference.
    if (inner.metaType() != QMetaType::fromType<uint>())
        return std::nullopt;
    switch (inner.toUInt()) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return std::nullopt;
    }
}

void SystemColorScheme::applyPortalValue(const QVariant &value)
{
    // Comparing the effective answer before and after avoids empty signals: a portal saying dark
    // while the palette is already dark emits nothing, and a later 0 falls back to the palette.
    const bool wasDark = isDark();
    m_portalPrefersDark = preferenceFromPortalValue(value);
    if (isDark() != wasDark)
        Q_EMIT changed();
}

void SystemColorScheme::settingChanged(const QString &group, const QString &key,
                                       const QDBusVariant &value)
{
    if (group == appearanceGroup && key == colorSchemeKey)
        applyPortalValue(value.variant());
}

} // namespace mossleaf
