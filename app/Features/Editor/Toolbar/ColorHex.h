#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace mossleaf {

// How a colour is written as text (#RRGGBB, upper case) and read back.
class ColorHex
{
public:
    ColorHex() = delete;

    // #RRGGBB from the colour's RGB components.
    static QString hexString(const QColor &color);
    // #RRGGBBAA, the opacity last.
    static QString hexStringWithAlpha(const QColor &color);
    // Reads #RRGGBB or #RRGGBBAA (the number sign optional, letters of either case, white
    // space and line breaks around it ignored); nothing for any other text.
    static std::optional<QColor> color(const QString &hex);
    // A colour as the editor page reports it (#rgb, #rrggbb or an rgb()/rgba() form) in the
    // #RRGGBB form; nothing for any other text.
    static std::optional<QString> normalizedHex(const std::optional<QString> &css);
    // Whether a check mark over the colour is drawn dark.
    static bool isLightColor(const QString &hex);
};

} // namespace mossleaf
