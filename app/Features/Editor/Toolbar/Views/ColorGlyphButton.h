#pragma once

#include "Features/Editor/Toolbar/ColorSplitKind.h"

#include <QAbstractButton>
#include <QColor>

namespace mossleaf {

class LastColorStore;

// The main part of a colour control: the letter "가" over the last colour, then the kind's
// title. The text kind colours the letter, the highlight kind fills the glyph behind a black
// letter; a stored text that is not a colour shows yellow.
class ColorGlyphButton : public QAbstractButton
{
    Q_OBJECT

public:
    ColorGlyphButton(ColorSplitKind kind, LastColorStore &store, QWidget *parent = nullptr);

    QColor lastColor() const;
    // Transparent for the text kind.
    QColor glyphFillColor() const;
    QColor glyphLetterColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const ColorSplitKind m_kind;
    LastColorStore &m_store;
};

} // namespace mossleaf
