/*
 * Builds the sidebar column, with a button bar (add menu and optional sync button) above the tree,
 * and keeps the tree in step with the view model. Folder and tag signals call rebuild. It refills
 * the item model, reopens the folders remembered in m_expandedFolders and reselects the model's
 * selection. Tree selection changes flow back through followTreeSelection, which m_rebuilding
 * mutes during a refill so the refill cannot overwrite the model's choice. Context menus and name
 * prompts become view-model calls. Error messages go to a single reused alert, and drops go to the
 * drop callback.
 */
#include "Features/Sidebar/Views/SidebarView.h"

#include "Features/Common/Views/ErrorAlert.h"
#include "Features/Sidebar/SidebarViewModel.h"
#include "Features/Sidebar/Views/SidebarIcons.h"
#include "Features/Sidebar/Views/SidebarItemModel.h"
#include "Features/Sidebar/Views/SidebarNamePrompt.h"
#include "Features/Sidebar/Views/SidebarTreeView.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace mossleaf {

namespace {

// Only the name, auto-raise and accessible name are set here. The icon comes from drawSymbols,
// which redraws it for each palette.
QToolButton *toolButton(const QString &objectName, const QString &label, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setAccessibleName(label);
    return button;
}

// Returns nullptr when no record has the id; otherwise it returns a pointer into records itself,
// not a copy.
template <typename Record> const Record *recordWithID(const QList<Record> &records, const QUuid &id)
{
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&id](const Record &record) { return record.id == id; });
    return found == records.cend() ? nullptr : &*found;
}

} // namespace

SidebarView::SidebarView(SidebarViewModel *viewModel, DropCallback onDropNotesOnFolder,
                         SyncSheetFactory syncSheetFactory, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_onDropNotesOnFolder(std::move(onDropNotesOnFolder)),
      m_syncSheetFactory(std::move(syncSheetFactory)), m_model(new SidebarItemModel(this)),
      m_tree(new SidebarTreeView(m_model, this))
{
    m_tree->setObjectName(QStringLiteral("sidebarTree"));

    m_addButton = toolButton(QStringLiteral("addButton"), QStringLiteral("새로 만들기"), this);
    m_addButton->setToolTip(QStringLiteral("새로 만들기"));
    m_addButton->setPopupMode(QToolButton::InstantPopup);
    auto *addMenu = new QMenu(m_addButton);
    m_newFolderAction =
        addMenu->addAction(QStringLiteral("새 폴더"), this, &SidebarView::openNewFolderPrompt);
    m_newTagAction =
        addMenu->addAction(QStringLiteral("새 태그"), this, &SidebarView::openNewTagPrompt);
    m_addButton->setMenu(addMenu);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 0);
    bar->addStretch();
    bar->addWidget(m_addButton);
    // The sync button exists only when a factory was given. Otherwise m_syncButton stays null,
    // which drawSymbols checks before setting its icon.
    if (m_syncSheetFactory) {
        m_syncButton =
            toolButton(QStringLiteral("syncButton"), QStringLiteral("OneDrive 동기화"), this);
        m_syncButton->setToolTip(QStringLiteral("OneDrive 동기화…"));
        connect(m_syncButton, &QToolButton::clicked, this, &SidebarView::openSyncSheet);
        bar->addWidget(m_syncButton);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(m_tree);

    // A change to either list rebuilds every row, not just the affected ones.
    connect(m_viewModel, &SidebarViewModel::foldersChanged, this, &SidebarView::rebuild);
    connect(m_viewModel, &SidebarViewModel::tagsChanged, this, &SidebarView::rebuild);
    connect(m_viewModel, &SidebarViewModel::selectionChanged, this,
            [this] { selectRow(m_viewModel->selection()); });
    connect(m_viewModel, &SidebarViewModel::errorMessageChanged, this,
            &SidebarView::showErrorAlert);
    // The user's clicks reach the model through this connection. The model's own selection changes
    // come back through selectRow above.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SidebarView::followTreeSelection);
    // Only folder rows are remembered. Section rows map to no folder, so the tree's forced
    // re-expansion of sections is never recorded.
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (const std::optional<QUuid> folderID = m_model->folderAt(index))
            m_expandedFolders.insert(*folderID);
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (const std::optional<QUuid> folderID = m_model->folderAt(index))
            m_expandedFolders.remove(*folderID);
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &SidebarView::showContextMenu);
    connect(m_tree, &SidebarTreeView::notesDropped, this,
            [this](const QSet<QUuid> &noteIDs, const QUuid &folderID) {
                if (m_onDropNotesOnFolder)
                    m_onDropNotesOnFolder(noteIDs, folderID);
            });

    // drawSymbols ends with rebuild, so this call also fills the first rows and the selection.
    drawSymbols();
}

void SidebarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shows sent by the window system are skipped. Only shows caused by the application, such as
    // the column being made visible, reload the model.
    if (!event->spontaneous())
        m_viewModel->reload();
}

void SidebarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The symbols are drawn in the text colour of the palette.
    if (event->type() == QEvent::PaletteChange)
        drawSymbols();
}

void SidebarView::drawSymbols()
{
    const QColor color = palette().color(QPalette::WindowText);
    m_addButton->setIcon(SidebarIcons::icon(QStringLiteral("plus"), color));
    m_newFolderAction->setIcon(SidebarIcons::icon(QStringLiteral("folder.badge.plus"), color));
    m_newTagAction->setIcon(SidebarIcons::icon(QStringLiteral("tag"), color));
    if (m_syncButton)
        m_syncButton->setIcon(SidebarIcons::icon(QStringLiteral("icloud"), color));
    rebuild();
}

void SidebarView::rebuild()
{
    // While this is set, followTreeSelection ignores the selection changes caused by refilling the
    // model.
    m_rebuilding = true;
    m_model->rebuild(m_viewModel->folderTree(), m_viewModel->tags(),
                     palette().color(QPalette::WindowText));
    QSet<QUuid> stillListed;
    // Each remembered folder that still has a row is reopened. Folders with no row are dropped, so
    // the set afterwards holds only folders that are listed now.
    for (const QUuid &folderID : std::as_const(m_expandedFolders)) {
        const QModelIndex index = m_model->indexOf(SidebarSelection::folder(folderID));
        if (index.isValid()) {
            m_tree->expand(index);
            stillListed.insert(folderID);
        }
    }
    m_expandedFolders = stillListed;
    selectRow(m_viewModel->selection());
    m_rebuilding = false;
}

void SidebarView::selectRow(const SidebarSelection &selection)
{
    // When the selection has no row, nothing changes and the tree keeps whatever it shows.
    const QModelIndex index = m_model->indexOf(selection);
    if (index.isValid())
        m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
}

void SidebarView::followTreeSelection()
{
    if (m_rebuilding)
        return;
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    // If the tree selection becomes empty, it is refilled from the model's selection, so the view
    // does not stay blank while the model points at a row.
    if (rows.isEmpty()) {
        selectRow(m_viewModel->selection());
        return;
    }
    // Rows that map to no selection leave the model unchanged.
    if (const std::optional<SidebarSelection> selection = m_model->selectionAt(rows.first()))
        m_viewModel->setSelection(*selection);
}

void SidebarView::showContextMenu(const QPoint &position)
{
    // No menu appears on empty space or on rows that are neither a folder nor a tag.
    const std::optional<SidebarSelection> selection =
        m_model->selectionAt(m_tree->indexAt(position));
    if (!selection)
        return;
    const QPoint globalPosition = m_tree->viewport()->mapToGlobal(position);
    // The record as it is now: the menu acts on it even if the rows are rebuilt meanwhile.
    if (selection->kind() == SidebarSelection::Kind::folder) {
        // The found folder is copied into the rename action and only its id into the delete
        // action. A lookup that fails, for example after a deletion, shows no menu.
        if (const Folder *folder = recordWithID(m_viewModel->folders(), *selection->id()))
            openRowMenu(
                globalPosition, [this, folder = *folder] { openRenameFolderPrompt(folder); },
                [this, id = folder->id] { m_viewModel->deleteFolder(id); });
    } else if (selection->kind() == SidebarSelection::Kind::tag) {
        if (const Tag *tag = recordWithID(m_viewModel->tags(), *selection->id()))
            openRowMenu(
                globalPosition, [this, tag = *tag] { openRenameTagPrompt(tag); },
                [this, id = tag->id] { m_viewModel->deleteTag(id); });
    }
}

void SidebarView::openRowMenu(const QPoint &globalPosition, const std::function<void()> &rename,
                              const std::function<void()> &remove)
{
    // The menu is parented to the view and deletes itself on close. popup returns at once, so the
    // actions run later from the event loop.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("이름 변경"), this, rename);
    // Deletes at once, without asking.
    menu->addAction(QStringLiteral("삭제"), this, remove);
    menu->popup(globalPosition);
}

void SidebarView::openNewFolderPrompt()
{
    SidebarNamePrompt::ask(this, QStringLiteral("새 폴더"), QStringLiteral("폴더 이름"),
                           QStringLiteral("만들기"), QString(), [this](const QString &name) {
                               // The parent is what is selected on confirming, not on opening.
                               const SidebarSelection &selection = m_viewModel->selection();
                               // A selected folder becomes the parent; any other selection creates
                               // a top-level folder.
                               const std::optional<QUuid> parentID =
                                   selection.kind() == SidebarSelection::Kind::folder
                                       ? selection.id()
                                       : std::nullopt;
                               m_viewModel->createFolder(name, parentID);
                           });
}

void SidebarView::openRenameFolderPrompt(const Folder &folder)
{
    // The field starts with the current name. Only the id is captured, so the rename applies to
    // that folder whatever row it sits in by then.
    SidebarNamePrompt::ask(
        this, QStringLiteral("폴더 이름 변경"), QStringLiteral("폴더 이름"), QStringLiteral("변경"),
        folder.name,
        [this, id = folder.id](const QString &name) { m_viewModel->renameFolder(id, name); });
}

void SidebarView::openNewTagPrompt()
{
    // No parent is involved, and the typed text goes to createTag unchanged.
    SidebarNamePrompt::ask(this, QStringLiteral("새 태그"), QStringLiteral("태그 이름"),
                           QStringLiteral("만들기"), QString(),
                           [this](const QString &name) { m_viewModel->createTag(name); });
}

void SidebarView::openRenameTagPrompt(const Tag &tag)
{
    SidebarNamePrompt::ask(
        this, QStringLiteral("태그 이름 변경"), QStringLiteral("태그 이름"), QStringLiteral("변경"),
        tag.name, [this, id = tag.id](const QString &name) { m_viewModel->renameTag(id, name); });
}

void SidebarView::openSyncSheet()
{
    // One sheet at a time. The QPointer turns null once the sheet deletes itself on close, so the
    // next click makes a fresh sheet through the factory.
    if (!m_syncSheet) {
        m_syncSheet = m_syncSheetFactory(this);
        m_syncSheet->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_syncSheet->open();
}

void SidebarView::showErrorAlert()
{
    // The alert itself clears the message when it is dismissed.
    const std::optional<QString> &message = m_viewModel->errorMessage();
    // When the message is cleared (nullopt), any open alert is left as it is.
    if (!message)
        return;
    // While an alert is open, a new message replaces its text instead of opening a second alert.
    if (m_errorAlert) {
        m_errorAlert->setText(*message);
        return;
    }
    m_errorAlert = makeErrorAlert(*message, this);
    m_errorAlert->setAttribute(Qt::WA_DeleteOnClose);
    // Clearing is tied to finished, so the message stays set for as long as the alert is on
    // screen.
    connect(m_errorAlert, &QDialog::finished, m_viewModel, &SidebarViewModel::clearErrorMessage);
    m_errorAlert->open();
}

} // namespace mossleaf
