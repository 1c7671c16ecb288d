/*
 * Applies a light or dark palette, tinted by the store's colour theme, to one window and to every
 * top-level widget whose parent chain leads to it. It reapplies on each store or desktop change
 * and, through an application-wide event filter, as each new window of that window is polished.
 */
#include "App/MainWindowAppearance.h"

#include "App/AppearancePalette.h"
#include "App/AppearanceSettingsStore.h"
#include "App/SystemColorScheme.h"

#include <QApplication>
#include <QEvent>

namespace mossleaf {

MainWindowAppearance::MainWindowAppearance(QWidget *window, AppearanceSettingsStore *store,
                                           SystemColorScheme *systemScheme, QObject *parent)
    : QObject(parent), m_window(window), m_store(store), m_systemScheme(systemScheme)
{
    // Any of the three sources changing reruns apply, which rebuilds the whole palette rather than
    // patching it.
    connect(store, &AppearanceSettingsStore::appearanceModeChanged, this,
            &MainWindowAppearance::apply);
    connect(store, &AppearanceSettingsStore::colorThemeChanged, this, &MainWindowAppearance::apply);
    connect(systemScheme, &SystemColorScheme::changed, this, &MainWindowAppearance::apply);
    // Menus and dialogs are windows of their own and take no palette from their parent.
    qApp->installEventFilter(this);
    // Applied once now, so the window starts in the stored scheme before any change arrives.
    apply();
}

MainWindowAppearance::~MainWindowAppearance()
{
    // The filter sits on the application object, which outlives this one; without removal it would
    // keep calling into a destroyed object.
    qApp->removeEventFilter(this);
}

bool MainWindowAppearance::isDark() const
{
    // prefersDark gives a value only for an explicit mode; in system mode it is empty and the
    // desktop's scheme decides.
    return prefersDark(m_store->appearanceMode()).value_or(m_systemScheme->isDark());
}

bool MainWindowAppearance::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Only top-level widgets of this window: child widgets inherit the palette anyway, and
        // windows of other owners keep the desktop's.
        if (widget->isWindow() && belongsToWindow(widget))
            widget->setPalette(m_window->palette());
    }
    // Always false, so the polish still reaches the widget.
    return false;
}

void MainWindowAppearance::apply()
{
    // The window is held by QPointer; once it is destroyed, apply does nothing.
    if (!m_window)
        return;
    const bool dark = isDark();
    const QPalette palette = appearancePalette(dark, accentColor(m_store->colorTheme()));
    m_window->setPalette(palette);
    // Windows already open when the scheme changes are not polished again, so they are updated
    // here.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != m_window && belongsToWindow(widget))
            widget->setPalette(palette);
    }
    Q_EMIT isDarkChanged(dark);
}

bool MainWindowAppearance::belongsToWindow(const QWidget *widget) const
{
    // Walks up the whole parent chain, so a dialog opened from another dialog of the window still
    // counts, while a parentless window never does.
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent == m_window)
            return true;
    }
    return false;
}

} // namespace mossleaf
