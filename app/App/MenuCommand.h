#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace mossleaf {

// The application's own menu commands, in the order their actions are declared.
enum class MenuCommand {
    newNote,
    newFolder,
    save,
    exportNote,
    toggleHorizontalSplit,
    toggleVerticalSplit,
    find,
    replace,
    goToLine,
    newTab,
    closeTab,
    previousTab,
    nextTab,
    openPDF,
};

// Where a command's item stands in the menu bar.
enum class MenuGroup {
    fileNew,  // "파일", in place of the new-item group
    fileSave, // "파일", after the save group
    view,     // "보기"
    edit,     // "편집", after the text-editing items
};

struct MenuCommandItem
{
    MenuCommand command;
    MenuGroup group;
    QString title;
    // The first is the one the menu shows; further ones are the same keys as other layouts
    // report them.
    QList<QKeySequence> shortcuts;
    bool dividerBefore = false;
};

// The fourteen items in menu order.
const QList<MenuCommandItem> &menuCommandItems();

} // namespace mossleaf
