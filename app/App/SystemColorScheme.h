#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>
#include <optional>

namespace mossleaf {

// Whether the desktop prefers dark: the freedesktop portal's org.freedesktop.appearance
// color-scheme, followed live, else the lightness of the platform's palette.
class SystemColorScheme : public QObject
{
    Q_OBJECT

public:
    // Reads the portal on the session bus and listens for its changes.
    explicit SystemColorScheme(QObject *parent = nullptr);
    // Reads nothing: the preference comes only through applyPortalValue.
    struct Detached
    {
    };
    SystemColorScheme(Detached, QObject *parent = nullptr);

    bool isDark() const;
    // 1 prefers dark, 2 prefers light; 0, another number or another type is no preference.
    static std::optional<bool> preferenceFromPortalValue(const QVariant &value);
    void applyPortalValue(const QVariant &value);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    std::optional<bool> m_portalPrefersDark;
};

} // namespace mossleaf
