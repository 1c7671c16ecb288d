#pragma once

#include "Features/Editor/Toolbar/NamedColor.h"

#include <QAbstractButton>
#include <QColor>

namespace mossleaf {

// One round palette swatch; the current one carries a check mark, dark on light colours and
// white on dark ones, and counts as checked for assistive technology.
class ColorSwatchButton : public QAbstractButton
{
    Q_OBJECT

public:
    ColorSwatchButton(const NamedColor &color, const QString &kindTitle, QWidget *parent = nullptr);

    const NamedColor &namedColor() const { return m_color; }
    bool isCurrent() const { return isChecked(); }
    void setCurrent(bool current);
    QColor swatchColor() const;
    QColor checkMarkColor() const;

    QSize sizeHint() const override { return QSize(26, 26); }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *event) override;

private:
    const NamedColor m_color;
};

} // namespace mossleaf
