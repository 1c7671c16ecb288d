#pragma once

#include "Features/Editor/Toolbar/ColorSplitKind.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace mossleaf {

class ColorGlyphButton;
class ColorPalettePopover;
class LastColorStore;
class ToolbarIconButton;

// The control for one colour attribute of the selection: the main part applies the colour used
// last; the chevron opens the palette with a clear entry and the colour panel. The last colour
// is shared by every control of the kind through the store.
class ColorSplitButton : public QWidget
{
    Q_OBJECT

public:
    using Kind = ColorSplitKind;
    using Apply = std::function<void(const QString &hex)>;
    using Clear = std::function<void()>;

    ColorSplitButton(Kind kind, Apply apply, Clear clear, QWidget *parent = nullptr,
                     LastColorStore *store = nullptr);

    Kind kind() const { return m_kind; }
    // The selection's colour as the page reports it; nothing when it has none.
    void setCurrentCSSColor(const std::optional<QString> &css);
    const std::optional<QString> &currentCSSColor() const { return m_currentCSSColor; }
    QString lastHex() const;
    // The swatch reference: the selection's colour when it reads as one, else the last colour.
    QString referenceHex() const;
    bool isShowingPalette() const;

    ColorGlyphButton *mainButton() const { return m_main; }
    ToolbarIconButton *chevronButton() const { return m_chevron; }
    // Made when the palette first opens.
    ColorPalettePopover *palettePopover() const { return m_popover; }

private:
    void togglePalette();
    void chooseSwatch(const QString &hex);
    void chooseClear();
    void chooseCustom();
    void lastHexChanged(Kind kind);

    const Kind m_kind;
    const Apply m_apply;
    const Clear m_clear;
    LastColorStore &m_store;
    std::optional<QString> m_currentCSSColor;
    ColorGlyphButton *m_main;
    ToolbarIconButton *m_chevron;
    ColorPalettePopover *m_popover = nullptr;
};

} // namespace mossleaf
