#pragma once

#include <QAccessibleWidget>

namespace mossleaf {

class EditorTabView;

// Presents a tab to assistive technology as a button named after its title, marked selected
// while active, whose press selects the tab.
class EditorTabAccessible : public QAccessibleWidget
{
public:
    explicit EditorTabAccessible(EditorTabView *tab);

    // Registers the interface for every tab; safe to call again.
    static void install();

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    EditorTabView *tab() const;
};

} // namespace mossleaf
