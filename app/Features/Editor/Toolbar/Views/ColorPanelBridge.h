#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QColorDialog;
class QPushButton;
class QWidget;

namespace mossleaf {

// The one colour panel of the process: a tool window around a colour chooser, shown without
// taking focus and left open after a choice. A colour goes out only when "적용" is pressed, to
// the receiver registered last, whichever control registered it.
class ColorPanelBridge : public QObject
{
    Q_OBJECT

public:
    using Receiver = std::function<void(const QString &hex)>;

    // Made on first use and kept for the life of the process.
    static ColorPanelBridge &shared();

    // Registers the receiver of the colours applied from now on, replacing any earlier one,
    // and brings the panel up showing the initial colour (or the colour it had, when the text
    // is not a colour).
    void show(const QString &initialHex, Receiver onChange);

    QWidget *panel() const { return m_panel; }
    QColorDialog *colorDialog() const { return m_dialog; }
    QPushButton *applyButton() const { return m_apply; }

private:
    ColorPanelBridge();
    void build();
    void colorChanged();

    Receiver m_onChange;
    QPointer<QWidget> m_panel;
    QColorDialog *m_dialog = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace mossleaf
