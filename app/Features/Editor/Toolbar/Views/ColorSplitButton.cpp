/*
 * Builds the two-part colour control. The main glyph button applies this kind's last colour from
 * the store. The chevron toggles a palette popover, which is made the first time it opens. A
 * chosen swatch is written to the shared store and then applied. Clear calls the clear callback,
 * and the custom entry hands over to the process-wide colour panel. The popover's reference colour
 * is set again in three cases: a store change for this kind (which also repaints the glyph), a new
 * selection colour, and each opening.
 */
#include "Features/Editor/Toolbar/Views/ColorSplitButton.h"

#include "Features/Editor/Toolbar/ColorHex.h"
#include "Features/Editor/Toolbar/LastColorStore.h"
#include "Features/Editor/Toolbar/Views/ColorGlyphButton.h"
#include "Features/Editor/Toolbar/Views/ColorPalettePopover.h"
#include "Features/Editor/Toolbar/Views/ColorPanelBridge.h"
#include "Features/Editor/Toolbar/Views/ToolTips.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"

#include <QHBoxLayout>
#include <QPointer>

namespace mossleaf {

// m_store is declared before m_main, so it is bound before the glyph button is built with it. A
// null store falls back to the process-wide one.
ColorSplitButton::ColorSplitButton(Kind kind, Apply apply, Clear clear, QWidget *parent,
                                   LastColorStore *store)
    : QWidget(parent), m_kind(kind), m_apply(std::move(apply)), m_clear(std::move(clear)),
      m_store(store ? *store : LastColorStore::shared()),
      m_main(new ColorGlyphButton(kind, m_store, this)),
      m_chevron(new ToolbarIconButton(
          QStringLiteral("chevron.down"),
          ColorSplitKindInfo::of(kind).title + QStringLiteral(" 색 고르기"), this, 8))
{
    const ColorSplitKindInfo &info = ColorSplitKindInfo::of(kind);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_main, 0, Qt::AlignVCenter);
    layout->addWidget(m_chevron, 0, Qt::AlignVCenter);

    ToolTips::setToolTip(m_main, info.title + QStringLiteral(" — ") + info.help +
                                     QStringLiteral(" (마지막에 쓴 색)"));
    m_main->setAccessibleName(info.title + QStringLiteral(" 적용"));
    // The main part only applies the last colour. It does not write the store, because the store
    // already holds that colour.
    connect(m_main, &QAbstractButton::clicked, this, [this] { m_apply(lastHex()); });

    // The chevron is a narrow 12×22 strip drawn with an 8-pixel symbol.
    m_chevron->setFixedSize(12, 22);
    connect(m_chevron, &QAbstractButton::clicked, this, &ColorSplitButton::togglePalette);
    // The store is shared by every control, so this fires for choices made anywhere;
    // lastHexChanged ignores other kinds.
    connect(&m_store, &LastColorStore::lastHexChanged, this, &ColorSplitButton::lastHexChanged);
}

void ColorSplitButton::setCurrentCSSColor(const std::optional<QString> &css)
{
    // refresh calls this on every selection change, so an unchanged colour returns early and
    // leaves the popover alone.
    if (css == m_currentCSSColor)
        return;
    m_currentCSSColor = css;
    if (m_popover)
        m_popover->setReferenceHex(referenceHex());
}

QString ColorSplitButton::lastHex() const
{
    return m_store.lastHex(m_kind);
}

QString ColorSplitButton::referenceHex() const
{
    // A selection with no colour, or one normalizedHex cannot read, falls back to the last colour
    // in upper case: "#ff8800" gives "#FF8800".
    return ColorHex::normalizedHex(m_currentCSSColor).value_or(lastHex().toUpper());
}

bool ColorSplitButton::isShowingPalette() const
{
    return m_popover && m_popover->isVisible();
}

void ColorSplitButton::togglePalette()
{
    // A second chevron click while the palette is open only hides it.
    if (isShowingPalette()) {
        m_popover->hide();
        return;
    }
    if (!m_popover) {
        m_popover = new ColorPalettePopover(m_kind, this);
        connect(m_popover, &ColorPalettePopover::swatchChosen, this,
                &ColorSplitButton::chooseSwatch);
        connect(m_popover, &ColorPalettePopover::clearChosen, this, &ColorSplitButton::chooseClear);
        connect(m_popover, &ColorPalettePopover::customChosen, this,
                &ColorSplitButton::chooseCustom);
    }
    // A freshly made popover has no reference yet, so the reference is set before every pop-up.
    m_popover->setReferenceHex(referenceHex());
    m_popover->popUpBelow(m_chevron);
}

void ColorSplitButton::chooseSwatch(const QString &hex)
{
    // The store is written before applying, so every control of this kind repaints its glyph with
    // the new colour.
    m_store.setLastHex(m_kind, hex);
    m_apply(hex);
    m_popover->hide();
}

void ColorSplitButton::chooseClear()
{
    // Clearing leaves the last colour in the store unchanged.
    m_clear();
    m_popover->hide();
}

void ColorSplitButton::chooseCustom()
{
    m_popover->hide();
    // A colour applied after this control is gone or hidden (its pane closed, switched to
    // preview or to another kind of note) must not edit a note nobody sees.
    QPointer<ColorSplitButton> control(this);
    // The panel starts from the last colour, not the selection's. This receiver replaces any
    // earlier one, so only the control that opened the panel most recently gets its colours.
    ColorPanelBridge::shared().show(lastHex(), [control](const QString &hex) {
        if (!control || !control->isVisible())
            return;
        control->m_store.setLastHex(control->m_kind, hex);
        control->m_apply(hex);
    });
}

void ColorSplitButton::lastHexChanged(Kind kind)
{
    // The store signals for every kind, so only this control's kind goes on.
    if (kind != m_kind)
        return;
    // The glyph was built with the store and is repainted to show its new colour.
    m_main->update();
    if (m_popover)
        m_popover->setReferenceHex(referenceHex());
}

} // namespace mossleaf
