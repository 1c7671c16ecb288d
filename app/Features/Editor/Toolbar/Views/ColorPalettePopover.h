#pragma once

#include "Features/Editor/Toolbar/ColorSplitKind.h"

#include <QFrame>
#include <QList>

class QPushButton;

namespace mossleaf {

class ColorSwatchButton;

// The palette of one colour kind, popped up under its chevron: a header, the swatch grid six to
// a row, and the clear and custom-colour entries. A click outside closes it.
class ColorPalettePopover : public QFrame
{
    Q_OBJECT

public:
    explicit ColorPalettePopover(ColorSplitKind kind, QWidget *parent = nullptr);

    // Marks the swatch whose colour is the reference (an upper-case #RRGGBB text).
    void setReferenceHex(const QString &reference);
    // Shows the popover below the anchor, centred on it and kept on its screen.
    void popUpBelow(QWidget *anchor);

    const QList<ColorSwatchButton *> &swatches() const { return m_swatches; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *customButton() const { return m_custom; }

Q_SIGNALS:
    void swatchChosen(const QString &hex);
    void clearChosen();
    void customChosen();
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QList<ColorSwatchButton *> m_swatches;
    QPushButton *m_clear;
    QPushButton *m_custom;
};

} // namespace mossleaf
