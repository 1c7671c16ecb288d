/*
 * Converts each appearance mode to its stored raw string, its Korean display title and its dark
 * preference. Parsing scans allAppearanceModes and compares raw strings, so each mode needs a
 * distinct raw value.
 */
#include "App/AppearanceMode.h"

namespace mossleaf {

const QList<AppearanceMode> &allAppearanceModes()
{
    // This order is also the order of the radio buttons in the settings view.
    static const QList<AppearanceMode> modes{AppearanceMode::system, AppearanceMode::light,
                                             AppearanceMode::dark};
    return modes;
}

QString rawValue(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return QStringLiteral("system");
    case AppearanceMode::light:
        return QStringLiteral("light");
    case AppearanceMode::dark:
        return QStringLiteral("dark");
    }
    // Every enumerator returns inside the switch, so this marks a value outside the enum.
    Q_UNREACHABLE();
}

std::optional<AppearanceMode> appearanceModeFromRawValue(const QString &value)
{
    for (AppearanceMode mode : allAppearanceModes()) {
        // Linear scan with an exact comparison: "dark" matches, "Dark" and the empty string give
        // nullopt.
        if (rawValue(mode) == value)
            return mode;
    }
    return std::nullopt;
}

QString title(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return QStringLiteral("시스템 설정과 동기화");
    case AppearanceMode::light:
        return QStringLiteral("밝게");
    case AppearanceMode::dark:
        return QStringLiteral("어둡게");
    }
    Q_UNREACHABLE();
}

std::optional<bool> prefersDark(AppearanceMode mode)
{
    // The result is system → nullopt, light → false, dark → true.
    if (mode == AppearanceMode::system)
        return std::nullopt;
    return mode == AppearanceMode::dark;
}

} // namespace mossleaf
