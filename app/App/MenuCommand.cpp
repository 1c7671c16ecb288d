/*
 * Builds the table of the application's own menu items: for each command its group, title,
 * shortcuts and whether a divider comes before it. The list is a function-local static, built on
 * the first call, and the same reference is returned after that. Its order is menu order, not the
 * enum's declaration order; for example newTab is third here but tenth in MenuCommand.
 */
#include "App/MenuCommand.h"

namespace mossleaf {

namespace {

// Wraps one key combination as a one-shortcut list, for the items that have a single binding.
QList<QKeySequence> keys(QKeyCombination combination)
{
    return {QKeySequence(combination)};
}

} // namespace

// Items ending in true (Open PDF, Horizontal Split, Find) get a divider above them; every other
// item takes the default false.
const QList<MenuCommandItem> &menuCommandItems()
{
    // Shift with "[" or "]" arrives as a brace on a US layout; both forms are bound.
    static const QList<MenuCommandItem> items{
        {MenuCommand::newNote, MenuGroup::fileNew, QStringLiteral("New Note"),
         keys(Qt::CTRL | Qt::Key_N)},
        {MenuCommand::newFolder, MenuGroup::fileNew, QStringLiteral("New Folder"),
         keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
        {MenuCommand::newTab, MenuGroup::fileNew, QStringLiteral("New Tab"),
         keys(Qt::CTRL | Qt::Key_T)},
        {MenuCommand::closeTab, MenuGroup::fileNew, QStringLiteral("Close Tab"),
         keys(Qt::CTRL | Qt::Key_W)},
        {MenuCommand::previousTab,
         MenuGroup::fileNew,
         QStringLiteral("Show Previous Tab"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BraceLeft)}},
        {MenuCommand::nextTab,
         MenuGroup::fileNew,
         QStringLiteral("Show Next Tab"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BraceRight)}},
        {MenuCommand::openPDF, MenuGroup::fileNew, QStringLiteral("Open PDF\u2026"),
         keys(Qt::CTRL | Qt::Key_O), true},
        {MenuCommand::save, MenuGroup::fileSave, QStringLiteral("Save"),
         keys(Qt::CTRL | Qt::Key_S)},
        {MenuCommand::exportNote, MenuGroup::fileSave, QStringLiteral("Export\u2026"),
         keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {MenuCommand::toggleHorizontalSplit, MenuGroup::view, QStringLiteral("Horizontal Split"),
         keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D), true},
        {MenuCommand::toggleVerticalSplit, MenuGroup::view, QStringLiteral("Vertical Split"),
         keys(Qt::CTRL | Qt::ALT | Qt::Key_D)},
        {MenuCommand::find, MenuGroup::edit, QStringLiteral("Find\u2026"),
         keys(Qt::CTRL | Qt::Key_F), true},
        {MenuCommand::replace, MenuGroup::edit, QStringLiteral("Find and Replace\u2026"),
         keys(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {MenuCommand::goToLine, MenuGroup::edit, QStringLiteral("Go to Line\u2026"),
         keys(Qt::CTRL | Qt::Key_L)},
    };
    // The reference stays valid until the program exits, since the list is static.
    return items;
}

} // namespace mossleaf
