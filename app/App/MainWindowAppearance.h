#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace mossleaf {

class AppearanceSettingsStore;
class SystemColorScheme;

// Keeps one main window, its menus and its dialogs in the scheme and tint the store names,
// following the desktop in system mode. Other windows keep the desktop's palette.
class MainWindowAppearance : public QObject
{
    Q_OBJECT

public:
    MainWindowAppearance(QWidget *window, AppearanceSettingsStore *store,
                         SystemColorScheme *systemScheme, QObject *parent = nullptr);
    ~MainWindowAppearance() override;

    bool isDark() const;

Q_SIGNALS:
    // Each time the effective scheme is applied.
    void isDarkChanged(bool isDark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    bool belongsToWindow(const QWidget *widget) const;

    QPointer<QWidget> m_window;
    AppearanceSettingsStore *m_store;
    SystemColorScheme *m_systemScheme;
};

} // namespace mossleaf
