#pragma once

#include <QDialog>

class QTabWidget;

namespace mossleaf {

class AppearanceSettingsStore;

// The Settings window: "AI" and "모양" tabs, not modal, sized to the tab it shows. It keeps the
// desktop's colours whatever the main window's appearance.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(AppearanceSettingsStore *store, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    // Shows the window, or raises it when it is open already.
    void present();

private:
    void fitToCurrentTab();

    QTabWidget *m_tabs;
};

} // namespace mossleaf
