#pragma once

#include <QString>
#include <QToolButton>

namespace mossleaf {

// An icon-only toolbar button: its symbol in the text colour, or in the accent colour while it
// is active. The label is its tooltip and accessible name. A button that can be active is made
// checkable by its owner; active then counts as checked for assistive technology, and a click
// never changes it: only the owner does.
class ToolbarIconButton : public QToolButton
{
    Q_OBJECT

public:
    ToolbarIconButton(const QString &symbolName, const QString &label, QWidget *parent = nullptr,
                      int symbolSize = 16);

    const QString &symbolName() const { return m_symbolName; }
    // Whether the symbol shows in the accent colour.
    bool isActive() const { return isChecked(); }
    void setActive(bool active);

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent *event) override;

private:
    const QString m_symbolName;
    const int m_symbolSize;
};

} // namespace mossleaf
