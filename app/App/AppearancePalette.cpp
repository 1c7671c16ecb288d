/*
 * Builds a full QPalette from one of two fixed colour tables, chosen by isDark. The tables are
 * filled by position, so their order must match the fields of Colors. Every role is first set for
 * all colour groups. Then only the three disabled text roles are overridden. The highlight comes
 * last, from the tint or the desktop, and the highlighted-text colour is picked from its
 * lightness.
 */
#include "App/AppearancePalette.h"

#include <QGuiApplication>

namespace mossleaf {

namespace {

// Both tables below are aggregate-initialised by position, so adding or reordering a field means
// changing both tables in the same order.
struct Colors
{
    QColor window, windowText, base, alternateBase, text, button, buttonText, brightText, light,
        midlight, mid, dark, shadow, placeholder, toolTipBase, toolTipText, link, disabledText;
};

const Colors lightColors{
    QColor(0xf3, 0xf3, 0xf3), QColor(0x1d, 0x1d, 0x1f), QColor(0xff, 0xff, 0xff),
    QColor(0xf5, 0xf5, 0xf7), QColor(0x1d, 0x1d, 0x1f), QColor(0xf6, 0xf6, 0xf6),
    QColor(0x1d, 0x1d, 0x1f), QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xff),
    QColor(0xe8, 0xe8, 0xe8), QColor(0xc4, 0xc4, 0xc4), QColor(0xa0, 0xa0, 0xa0),
    QColor(0x6e, 0x6e, 0x6e), QColor(0x8e, 0x8e, 0x93), QColor(0xff, 0xff, 0xe6),
    QColor(0x1d, 0x1d, 0x1f), QColor(0x00, 0x66, 0xcc), QColor(0xa0, 0xa0, 0xa5)};

const Colors darkColors{
    QColor(0x26, 0x26, 0x28), QColor(0xe8, 0xe8, 0xea), QColor(0x1c, 0x1c, 0x1e),
    QColor(0x2a, 0x2a, 0x2c), QColor(0xe8, 0xe8, 0xea), QColor(0x35, 0x35, 0x38),
    QColor(0xe8, 0xe8, 0xea), QColor(0xff, 0xff, 0xff), QColor(0x48, 0x48, 0x4a),
    QColor(0x3a, 0x3a, 0x3c), QColor(0x2c, 0x2c, 0x2e), QColor(0x18, 0x18, 0x1a),
    QColor(0x0a, 0x0a, 0x0a), QColor(0x8e, 0x8e, 0x93), QColor(0x3a, 0x3a, 0x3c),
    QColor(0xe8, 0xe8, 0xea), QColor(0x4d, 0xa3, 0xff), QColor(0x6e, 0x6e, 0x73)};

} // namespace

QPalette appearancePalette(bool isDark, const std::optional<QColor> &tint)
{
    const Colors &c = isDark ? darkColors : lightColors;
    QPalette palette;
    // Without a group argument, setColor sets the role for every colour group: active, inactive
    // and disabled.
    palette.setColor(QPalette::Window, c.window);
    palette.setColor(QPalette::WindowText, c.windowText);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::AlternateBase, c.alternateBase);
    palette.setColor(QPalette::Text, c.text);
    palette.setColor(QPalette::Button, c.button);
    palette.setColor(QPalette::ButtonText, c.buttonText);
    palette.setColor(QPalette::BrightText, c.brightText);
    palette.setColor(QPalette::Light, c.light);
    palette.setColor(QPalette::Midlight, c.midlight);
    palette.setColor(QPalette::Mid, c.mid);
    palette.setColor(QPalette::Dark, c.dark);
    palette.setColor(QPalette::Shadow, c.shadow);
    palette.setColor(QPalette::PlaceholderText, c.placeholder);
    palette.setColor(QPalette::ToolTipBase, c.toolTipBase);
    palette.setColor(QPalette::ToolTipText, c.toolTipText);
    palette.setColor(QPalette::Link, c.link);
    // Must follow the all-group assignments above, or those would overwrite the disabled text
    // colour again.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, c.disabledText);

    // Without a tint, the application palette's highlight is used, which is the desktop's own.
    const QColor highlight = tint.value_or(QGuiApplication::palette().color(QPalette::Highlight));
    palette.setColor(QPalette::Highlight, highlight);
    // White or black on the highlight, whichever reads better.
    palette.setColor(QPalette::HighlightedText,
                     highlight.lightnessF() > 0.6 ? QColor(Qt::black) : QColor(Qt::white));
    return palette;
}

} // namespace mossleaf
