/*
 * Builds the non-modal Settings window: a tab widget holding the AI settings page and the
 * appearance page, the dialog laid out with no margins around it. The AI page gets a view model
 * built on the LLM use case and the keychain for the app's bundle identifier, and the appearance
 * page gets the store passed in. Each tab switch resizes the tab widget to the page now shown, and
 * the fixed-size layout then resizes the dialog to match.
 */
#include "App/SettingsDialog.h"

#include "App/AppConfig.h"
#include "App/AppearanceSettingsView.h"
#include "Features/AI/AISettingsViewModel.h"
#include "Features/AI/LLMUseCase.h"
#include "Features/AI/Views/AISettingsView.h"
#include "Features/AI/Views/SymbolIcon.h"
#include "Services/KeychainService.h"

#include <QIcon>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mossleaf {

SettingsDialog::SettingsDialog(AppearanceSettingsStore *store, QWidget *parent)
    : QDialog(parent), m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("설정"));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With a fixed-size constraint the dialog takes its layout's size hint, so the size set in
    // fitToCurrentTab decides the window's size and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_tabs);

    auto *aiViewModel =
        new AISettingsViewModel(LLMUseCase(KeychainService(AppConfig::bundleIdentifier())), this);
    // The symbol is drawn in the palette's text colour at the screen's pixel ratio, so it matches
    // the tab titles and stays sharp on high-density screens.
    const QColor symbolColor = palette().color(QPalette::WindowText);
    m_tabs->addTab(
        new AISettingsView(aiViewModel, m_tabs),
        QIcon(symbolPixmap(QStringLiteral("sparkles"), symbolColor, 16, devicePixelRatioF())),
        QStringLiteral("AI"));
    m_tabs->addTab(new AppearanceSettingsView(store, m_tabs),
                   QIcon(QStringLiteral(":/app-icons/paintbrush.svg")), QStringLiteral("모양"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &SettingsDialog::fitToCurrentTab);
    // Sized once here, so the window already fits the first tab when it is first shown.
    fitToCurrentTab();
}

void SettingsDialog::present()
{
    show();
    // Raising and activating bring an already open window in front of the main window and give it
    // focus.
    raise();
    activateWindow();
}

void SettingsDialog::fitToCurrentTab()
{
    // A tab widget takes the size of its largest page; here only the shown page counts.
    const int frame = m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    const QSize page = m_tabs->currentWidget()->minimumSize();
    // Example: a 400×300 page, a 1 px frame and a 28 px tab bar give a 402×330 tab widget.
    m_tabs->setFixedSize(page.width() + 2 * frame,
                         page.height() + 2 * frame + m_tabs->tabBar()->sizeHint().height());
    adjustSize();
}

} // namespace mossleaf
