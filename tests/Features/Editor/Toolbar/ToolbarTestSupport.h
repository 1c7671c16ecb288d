/*
 * Lookup helpers for toolbar tests that find buttons, menus and menu items under a widget by
 * accessible name, object name or text. When the target is missing, they record a non-fatal gtest
 * failure and return null.
 */
#pragma once

#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace mossleaf {

// The button under `root` whose accessible name is `name`; fails the test when there is not
// exactly one.
template <typename Button = QAbstractButton>
Button *buttonNamed(const QWidget *root, const QString &name)
{
    Button *found = nullptr;
    int count = 0;
    // When several buttons match, the count check fails and the last match is returned.
    for (Button *button : root->findChildren<Button *>()) {
        if (button->accessibleName() == name) {
            found = button;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << name.toStdString();
    return found;
}

inline QMenu *menuOf(const QWidget *root, const char *objectName)
{
    auto *button = root->findChild<QToolButton *>(QString::fromLatin1(objectName));
    EXPECT_NE(button, nullptr) << objectName;
    // The menu can still be null when the button has none attached.
    return button ? button->menu() : nullptr;
}

// The titles of a menu's entries, "-" for a divider.
inline QStringList menuTitles(const QMenu *menu)
{
    QStringList titles;
    for (const QAction *action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

inline QAction *menuItem(const QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == title)
            return action;
    }
    ADD_FAILURE() << "no menu item " << title.toStdString();
    return nullptr;
}

inline QString plainToolTip(const QWidget *widget)
{
    // Tooltips may be rich text. Converting through a document fragment compares the visible text,
    // with tags removed and entities decoded.
    return QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
}

} // namespace mossleaf
