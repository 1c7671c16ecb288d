#pragma once

#include "App/ColorTheme.h"

#include <QAbstractButton>

namespace mossleaf {

// One colour theme's row of the appearance pane: emoji, accent circle, title and, when chosen, a
// check mark in the accent colour at the trailing edge. The whole row, gap included, is the
// button.
class ThemeRow : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int circleDiameter = 14;

    explicit ThemeRow(ColorTheme theme, QWidget *parent = nullptr);

    ColorTheme theme() const { return m_theme; }
    bool isChosen() const { return m_isChosen; }
    void setChosen(bool chosen);
    // The theme's accent, or the desktop's for classic.
    QColor accent() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont emojiFont() const;

    ColorTheme m_theme;
    bool m_isChosen = false;
};

} // namespace mossleaf
