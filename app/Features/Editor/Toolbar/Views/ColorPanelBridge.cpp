/*
 * Keeps one colour panel for the whole process: a tool window wrapping an embedded QColorDialog
 * and an apply button, built on first show. show sets the starting colour and replaces the
 * receiver, and each apply click sends the dialog's colour as #RRGGBB to the latest receiver.
 */
#include "Features/Editor/Toolbar/Views/ColorPanelBridge.h"

#include "Features/Editor/Toolbar/ColorHex.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace mossleaf {

ColorPanelBridge::ColorPanelBridge() = default;

ColorPanelBridge &ColorPanelBridge::shared()
{
    // Never freed: the panel is a window of the running application.
    static ColorPanelBridge *const bridge = new ColorPanelBridge;
    return *bridge;
}

void ColorPanelBridge::build()
{
    m_panel = new QWidget(nullptr, Qt::Tool);
    m_panel->setWindowTitle(QStringLiteral("색상"));
    // Shown without activation, so opening the panel leaves focus in the window that was active.
    m_panel->setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(m_panel);
    m_dialog = new QColorDialog(m_panel);
    // Qt::Widget embeds the dialog in the panel instead of giving it its own window. NoButtons
    // removes its own buttons, and the apply button below takes their place.
    m_dialog->setWindowFlags(Qt::Widget);
    m_dialog->setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::NoButtons);
    layout->addWidget(m_dialog);
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_apply = new QPushButton(QStringLiteral("적용"), m_panel);
    row->addWidget(m_apply);
    layout->addLayout(row);
    connect(m_apply, &QPushButton::clicked, this, &ColorPanelBridge::colorChanged);
}

void ColorPanelBridge::show(const QString &initialHex, Receiver onChange)
{
    m_onChange = std::move(onChange);
    if (!m_panel)
        build();
    // Text that is not a colour leaves the dialog on its previous colour.
    if (const std::optional<QColor> color = ColorHex::color(initialHex))
        m_dialog->setCurrentColor(*color);
    m_panel->show();
    m_panel->raise();
}

void ColorPanelBridge::colorChanged()
{
    if (!m_onChange)
        return;
    // The receiver may register another one; it runs from its own copy.
    const Receiver receiver = m_onChange;
    // hexString writes only the RGB components, so any alpha in the dialog's colour does not reach
    // the receiver.
    receiver(ColorHex::hexString(m_dialog->currentColor()));
}

} // namespace mossleaf
