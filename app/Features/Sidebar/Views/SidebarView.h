#pragma once

#include "Storage/Folder.h"
#include "Storage/Tag.h"

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>

class QAction;
class QDialog;
class QMessageBox;
class QToolButton;

namespace mossleaf {

class SidebarItemModel;
class SidebarSelection;
class SidebarTreeView;
class SidebarViewModel;

// The first column of the main window: the library entries, the folder tree and the tags, whose
// selection is the model's selection; the add menu with its name prompts, the rows' context
// menus, the error alert, the sync entry and folder rows that take dropped notes. Everything it
// shows comes from the model, and every choice goes back to it or to the callbacks.
class SidebarView : public QWidget
{
    Q_OBJECT

public:
    // Called after a drop on a folder row with the dropped notes and the folder.
    using DropCallback = std::function<void(const QSet<QUuid> &noteIDs, const QUuid &folderID)>;
    // Makes the cloud sync sheet; the sidebar opens it and deletes it when it closes.
    using SyncSheetFactory = std::function<QDialog *(QWidget *parent)>;

    // Without a drop callback dropped notes change nothing; without a sheet factory there is no
    // sync button. The model is reloaded each time the column comes on screen.
    explicit SidebarView(SidebarViewModel *viewModel, DropCallback onDropNotesOnFolder = {},
                         SyncSheetFactory syncSheetFactory = {}, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void drawSymbols();
    void rebuild();
    void selectRow(const SidebarSelection &selection);
    void followTreeSelection();
    void showContextMenu(const QPoint &position);
    // The two items of a folder's or a tag's context menu.
    void openRowMenu(const QPoint &globalPosition, const std::function<void()> &rename,
                     const std::function<void()> &remove);
    void openNewFolderPrompt();
    void openRenameFolderPrompt(const Folder &folder);
    void openNewTagPrompt();
    void openRenameTagPrompt(const Tag &tag);
    void openSyncSheet();
    void showErrorAlert();

    SidebarViewModel *m_viewModel;
    DropCallback m_onDropNotesOnFolder;
    SyncSheetFactory m_syncSheetFactory;
    SidebarItemModel *m_model;
    SidebarTreeView *m_tree;
    QToolButton *m_addButton = nullptr;
    QAction *m_newFolderAction = nullptr;
    QAction *m_newTagAction = nullptr;
    QToolButton *m_syncButton = nullptr;
    QSet<QUuid> m_expandedFolders;
    bool m_rebuilding = false;
    QPointer<QMessageBox> m_errorAlert;
    QPointer<QDialog> m_syncSheet;
};

} // namespace mossleaf
