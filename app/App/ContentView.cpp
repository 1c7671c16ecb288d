/*
 * Assembles a main window's content and keeps its parts in step. The constructor runs in a fixed
 * order: it fills in default seams, creates the view models, connects editor reports to the list,
 * tabs, sidebar and sync, builds the three splitter columns, connects the routing signals,
 * publishes the menu commands, then shows the current selection and any pending deep link.
 * Selection flows from the sidebar to the note list, from the list's selected note to the tab bar
 * and the primary pane, and from the tab bar back to the list. configurePanes rebuilds the pane
 * arguments whenever tags, search, the listed notes or the split state change.
 */
#include "App/ContentView.h"

#include "App/AppEnvironment.h"
#include "App/EditorPaneViewFactory.h"
#include "App/FirstPaintMilestone.h"
#include "App/MenuActionRegistry.h"
#include "App/OpenPDFFileDialog.h"
#include "App/WidgetDeepLinkRouter.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Features/Export/Views/PDFPreviewSheet.h"
#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteList/NoteListViewModel.h"
#include "Features/NoteList/Views/NoteListView.h"
#include "Features/Sidebar/SidebarViewModel.h"
#include "Features/Sidebar/Views/SidebarView.h"
#include "Features/Sync/OneDriveViewModel.h"
#include "Features/Sync/Views/OneDriveSettingsView.h"
#include "Features/Workspace/OpenTabsViewModel.h"
#include "Features/Workspace/Views/EditorTabBarView.h"
#include "Features/Workspace/Views/ResizableSplitView.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// A vertical box with no margins or spacing; callers add their widgets through host->layout().
QWidget *makeHost(QWidget *parent)
{
    auto *host = new QWidget(parent);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return host;
}

} // namespace

ContentView::ContentView(std::shared_ptr<AppEnvironment> environment, WidgetDeepLinkRouter *router,
                         MenuActionRegistry *registry, Seams seams, QWidget *parent)
    : QWidget(parent), m_environment(std::move(environment)), m_router(router),
      m_registry(registry), m_seams(std::move(seams))
{
    // Each empty seam gets its default on its own, so a caller may supply only some of them.
    if (!m_seams.makeRichEditor)
        m_seams.makeRichEditor = [] { return std::make_unique<RichEditorController>(); };
    if (!m_seams.paneFactory)
        m_seams.paneFactory =
            std::make_shared<EditorPaneViewFactory>(m_environment->keychain(), m_registry);
    if (!m_seams.openPDFPanel)
        m_seams.openPDFPanel = &OpenPDFFileDialog::present;
    // The order matters. wireModels needs the editors made by buildModels, and connectRouting
    // needs m_tabBar and m_noteListView from buildColumns. followSelectedNote publishes closeTab
    // after the base commands are in place.
    buildModels();
    wireModels();
    buildColumns();
    connectRouting();
    publishActions();
    followSelectedNote();
    handleDeepLink();
}

ContentView::~ContentView()
{
    // The views go before the models they show.
    delete m_columns;
    // The registry is held through a QPointer and may already be destroyed; then there is nothing
    // to withdraw.
    if (!m_registry)
        return;
    // Withdraws each command in menuCommandItems() under this view's key, whether or not it is
    // currently published, such as closeTab.
    for (const MenuCommandItem &item : menuCommandItems())
        m_registry->withdraw(item.command, this);
}

OneDriveViewModel &ContentView::oneDriveViewModel() const
{
    return m_environment->oneDriveViewModel();
}

std::optional<QUuid> ContentView::currentFolderID() const
{
    // Only a folder selection yields an id, so this is the parent used when newNote and newFolder
    // create items.
    const SidebarSelection &selection = m_sidebarViewModel->selection();
    if (selection.kind() != SidebarSelection::Kind::folder)
        return std::nullopt;
    return selection.id();
}

std::optional<QString> ContentView::searchHighlightQuery() const
{
    if (!m_noteListViewModel->isSearching())
        return std::nullopt;
    return m_noteListViewModel->searchQuery();
}

ResizableSplitView *ContentView::splitView() const
{
    // m_splitView outlives a closed split, so it is reported only while the mode is split.
    return isSplit(m_workspace->splitMode()) ? m_splitView : nullptr;
}

void ContentView::buildModels()
{
    const AppEnvironment &environment = *m_environment;
    // Every model takes its use cases from the one environment, so all of them read and write the
    // same stores.
    m_sidebarViewModel =
        std::make_unique<SidebarViewModel>(environment.folderUseCase(), environment.tagUseCase());
    m_noteListViewModel = std::make_unique<NoteListViewModel>(
        environment.noteUseCase(), environment.tagUseCase(), environment.searchUseCase());
    // The workspace owns both editor view models and uses the rich editor factory to make their
    // pages.
    m_workspace = std::make_unique<WorkspaceViewModel>(
        environment.noteUseCase(), environment.tagUseCase(), environment.revisionUseCase(),
        environment.attachmentStorage(), m_seams.makeRichEditor);
    m_openTabs = std::make_unique<OpenTabsViewModel>(environment.noteUseCase());
    m_noteGraphViewModel = std::make_unique<NoteGraphViewModel>(environment.noteUseCase());
}

void ContentView::wireModels()
{
    // The callbacks hold the models weakly: a report after a model is gone skips that step.
    const QPointer<NoteListViewModel> noteList = m_noteListViewModel.get();
    const QPointer<OpenTabsViewModel> openTabs = m_openTabs.get();
    const QPointer<SidebarViewModel> sidebar = m_sidebarViewModel.get();
    // Captured as a raw pointer: this view holds a shared_ptr to the environment, and the
    // connections made below end with this view.
    OneDriveViewModel *oneDrive = &m_environment->oneDriveViewModel();
    // One handler serves both editors. A save refreshes the note's row in the list, its tab title
    // and the sync model.
    const auto noteUpdated = [noteList, openTabs, oneDrive](const Note &note) {
        if (noteList)
            noteList->replaceNote(note);
        if (openTabs)
            openTabs->updateTitle(note.id, note.displayTitle());
        // Started on every save; the model decides whether a sync folder is in use.
        QMetaObject::invokeMethod(
            oneDrive, [oneDrive, id = note.id] { oneDrive->syncNoteAfterSave(id); },
            Qt::QueuedConnection);
    };
    // Each report reloads on its own, on a later turn of the event loop.
    const auto tagsChanged = [sidebar] {
        if (sidebar)
            QMetaObject::invokeMethod(
                sidebar, [sidebar] { sidebar->reloadTags(); }, Qt::QueuedConnection);
    };
    // Both editors report through the same two handlers, so saves in the secondary pane also reach
    // the list and the tabs.
    for (EditorViewModel *editor :
         {&m_workspace->primaryEditor(), &m_workspace->secondaryEditor()}) {
        connect(editor, &EditorViewModel::noteUpdated, this, noteUpdated);
        connect(editor, &EditorViewModel::tagsChanged, this, tagsChanged);
    }
    // Tag edits made from the note list reuse the same queued sidebar reload.
    m_noteListViewModel->onTagsChanged = tagsChanged;
}

void ContentView::buildColumns()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_columns = new QSplitter(Qt::Horizontal, this);
    m_columns->setChildrenCollapsible(false);
    layout->addWidget(m_columns);

    const QPointer<NoteListViewModel> noteList = m_noteListViewModel.get();
    OneDriveViewModel *oneDrive = &m_environment->oneDriveViewModel();
    // Notes dropped on a sidebar folder are moved by the list model. The second callback builds
    // the OneDrive settings view on demand.
    m_sidebarView = new SidebarView(
        m_sidebarViewModel.get(),
        [noteList](const QSet<QUuid> &noteIDs, const QUuid &folderID) {
            if (noteList)
                noteList->moveNotes(noteIDs, folderID);
        },
        [oneDrive](QWidget *parent) { return new OneDriveSettingsView(oneDrive, parent); },
        m_columns);
    m_sidebarView->setMinimumWidth(sidebarMinimumWidth);
    // The list view starts from the sidebar's current selection, folder, folders and tags; later
    // changes arrive through connectRouting.
    m_noteListView = new NoteListView(m_noteListViewModel.get(), m_sidebarViewModel->selection(),
                                      currentFolderID(), m_sidebarViewModel->folders(),
                                      m_sidebarViewModel->tags(), m_columns);
    m_noteListView->setMinimumWidth(noteListMinimumWidth);
    // The window is ready for work once it paints the listed notes.
    const QAbstractItemModel *notes = m_noteListViewModel->notesModel();
    // Of the list view's item views, only the one bound to the notes model gets a milestone, with
    // a condition that needs at least one row.
    for (QAbstractItemView *list : m_noteListView->findChildren<QAbstractItemView *>()) {
        if (list->model() == notes)
            new FirstPaintMilestone(list->viewport(), "note list painted",
                                    [notes] { return notes->rowCount() > 0; });
    }
    m_columns->addWidget(m_sidebarView);
    m_columns->addWidget(m_noteListView);
    m_columns->addWidget(buildEditorArea());
    // Only the editor column stretches, so the sidebar and the list keep their widths as the
    // window resizes.
    m_columns->setStretchFactor(0, 0);
    m_columns->setStretchFactor(1, 0);
    m_columns->setStretchFactor(2, 1);
    // Asks for the ideal widths of 220 and 300 for the sidebar and list; the editor's 1 is a
    // nominal size for the stretching column.
    m_columns->setSizes({sidebarIdealWidth, noteListIdealWidth, 1});
}

QWidget *ContentView::buildEditorArea()
{
    QWidget *area = makeHost(m_columns);
    m_tabBar = new EditorTabBarView(
        m_openTabs.get(), [this] { newNote(); }, area);
    auto *divider = new QFrame(area);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // The stack holds the single host and, from the first split on, the split view; changing
    // layouts only flips its current page.
    m_paneLayouts = new QStackedWidget(area);
    m_singleHost = makeHost(m_paneLayouts);
    m_paneLayouts->addWidget(m_singleHost);
    area->layout()->addWidget(m_tabBar);
    area->layout()->addWidget(divider);
    area->layout()->addWidget(m_paneLayouts);

    // Both panes are made once; the layouts only move them.
    m_primaryPane = m_seams.paneFactory->makePane(m_workspace->primaryEditor(), m_singleHost);
    m_secondaryPane = m_seams.paneFactory->makePane(m_workspace->secondaryEditor(), m_singleHost);
    m_singleHost->layout()->addWidget(m_primaryPane);
    // The secondary pane stays hidden until a split mode shows it.
    m_secondaryPane->hide();
    // Applies the workspace's current mode at once, in case it already starts split.
    layoutPanes();
    return area;
}

void ContentView::layoutPanes()
{
    const SplitMode mode = m_workspace->splitMode();
    if (!isSplit(mode)) {
        // addWidget takes the primary pane back from the split view into the single host's layout.
        m_singleHost->layout()->addWidget(m_primaryPane);
        // The secondary pane is parked under the single host, outside its layout, and hidden.
        m_secondaryPane->setParent(m_singleHost);
        m_secondaryPane->hide();
        m_primaryPane->show();
        m_paneLayouts->setCurrentWidget(m_singleHost);
    } else {
        const Qt::Orientation axis = isVertical(mode) ? Qt::Vertical : Qt::Horizontal;
        // The split view is made on the first split and reused after that; its ratio changes are
        // written back to the workspace.
        if (!m_splitView) {
            m_splitView = new ResizableSplitView(axis, m_workspace->splitRatio(), m_primaryPane,
                                                 m_secondaryPane, m_paneLayouts);
            m_paneLayouts->addWidget(m_splitView);
            connect(m_splitView, &ResizableSplitView::ratioChanged, m_workspace.get(),
                    &WorkspaceViewModel::setSplitRatio);
        } else {
            // When reused, both panes are taken back from the single host they were parked in
            // while unsplit.
            m_primaryPane->setParent(m_splitView);
            m_secondaryPane->setParent(m_splitView);
            m_splitView->setAxis(axis);
        }
        m_primaryPane->show();
        m_secondaryPane->show();
        m_paneLayouts->setCurrentWidget(m_splitView);
        // Applied on every split, so a ratio the workspace holds is shown even if it changed while
        // unsplit.
        m_splitView->setRatio(m_workspace->splitRatio());
    }
    // The pane arguments depend on the split state (picker and close action), so they are rebuilt
    // after each layout change.
    configurePanes();
}

void ContentView::configurePanes()
{
    const bool split = isSplit(m_workspace->splitMode());
    const auto closeSplit = [this] { m_workspace->closeSplit(); };
    const QPointer<NoteListViewModel> noteList = m_noteListViewModel.get();

    EditorPaneArguments primary;
    primary.viewModel = &m_workspace->primaryEditor();
    // The primary pane always shows the list's selected note, and a pick made in the pane goes
    // back through the list's selection.
    primary.noteID = m_noteListViewModel->selectedNoteID();
    primary.setNoteID = [noteList](const std::optional<QUuid> &id) {
        if (noteList)
            noteList->setSelectedNoteID(id);
    };
    primary.availableTags = m_sidebarViewModel->tags();
    // Only while split does the primary pane get note picker options and a close action; unsplit,
    // they keep their defaults.
    if (split) {
        primary.notePickerOptions = m_noteListViewModel->notes();
        primary.onClosePane = closeSplit;
    }
    primary.searchHighlightQuery = searchHighlightQuery();
    primary.noteGraphViewModel = m_noteGraphViewModel.get();
    m_seams.paneFactory->configure(m_primaryPane, primary);

    if (!split)
        return;
    EditorPaneArguments secondary;
    secondary.viewModel = &m_workspace->secondaryEditor();
    secondary.noteID = m_workspace->secondaryNoteID();
    // The secondary pane's choice goes to the workspace, not to the list, so the tabs and the list
    // selection ignore it.
    secondary.setNoteID = [workspace = m_workspace.get()](const std::optional<QUuid> &id) {
        workspace->setSecondaryNoteID(id);
    };
    secondary.availableTags = m_sidebarViewModel->tags();
    secondary.notePickerOptions = m_noteListViewModel->notes();
    secondary.onClosePane = closeSplit;
    m_seams.paneFactory->configure(m_secondaryPane, secondary);
}

void ContentView::connectRouting()
{
    connect(m_sidebarViewModel.get(), &SidebarViewModel::selectionChanged, this,
            &ContentView::followSidebarSelection);
    connect(m_sidebarViewModel.get(), &SidebarViewModel::foldersChanged, this,
            [this] { m_noteListView->setAvailableFolders(m_sidebarViewModel->folders()); });
    // New tags reach the list's filters and both panes' tag choices.
    connect(m_sidebarViewModel.get(), &SidebarViewModel::tagsChanged, this, [this] {
        m_noteListView->setAvailableTags(m_sidebarViewModel->tags());
        configurePanes();
    });
    connect(m_noteListViewModel.get(), &NoteListViewModel::selectedNoteIDChanged, this,
            &ContentView::followSelectedNote);
    connect(m_noteListViewModel.get(), &NoteListViewModel::searchQueryChanged, this,
            &ContentView::configurePanes);
    // A reset of the notes model changes the picker options, so the panes are reconfigured.
    connect(m_noteListViewModel->notesModel(), &QAbstractItemModel::modelReset, this,
            &ContentView::configurePanes);
    // A tab click only sets the list's selection; the tab bar itself is updated through
    // followSelectedNote.
    connect(m_tabBar, &EditorTabBarView::activeNoteIDChanged, m_noteListViewModel.get(),
            &NoteListViewModel::setSelectedNoteID);
    connect(m_workspace.get(), &WorkspaceViewModel::splitModeChanged, this,
            &ContentView::layoutPanes);
    connect(m_workspace.get(), &WorkspaceViewModel::secondaryNoteIDChanged, this,
            &ContentView::configurePanes);
    connect(m_workspace.get(), &WorkspaceViewModel::splitRatioChanged, this, [this] {
        if (m_splitView)
            m_splitView->setRatio(m_workspace->splitRatio());
    });
    // A link queued after construction is handled as soon as the router reports it.
    connect(m_router, &WidgetDeepLinkRouter::pendingChanged, this, &ContentView::handleDeepLink);
}

void ContentView::followSidebarSelection()
{
    m_noteListView->setSelection(m_sidebarViewModel->selection());
    m_noteListView->setCurrentFolderID(currentFolderID());
    // Any sidebar change clears the selected note, which then deselects the tab through
    // followSelectedNote.
    m_noteListViewModel->setSelectedNoteID(std::nullopt);
}

void ContentView::followSelectedNote()
{
    const std::optional<QUuid> &noteID = m_noteListViewModel->selectedNoteID();
    if (noteID) {
        std::optional<QString> title;
        // The tab title comes from the listed notes first, then from search hits; if neither has
        // the note, open gets no title.
        for (const NoteSummary &note : m_noteListViewModel->notes()) {
            if (note.id == *noteID) {
                title = note.displayTitle();
                break;
            }
        }
        if (!title) {
            for (const SearchHit &hit : m_noteListViewModel->searchResults()) {
                if (hit.noteID == *noteID) {
                    title = hit.title;
                    break;
                }
            }
        }
        m_openTabs->open(noteID, title);
    }
    // With no selection this passes nullopt, leaving no tab active.
    m_tabBar->setActiveNoteID(noteID);
    // Close Tab is offered only while a note is selected.
    publishCloseTab();
    configurePanes();
}

void ContentView::handleDeepLink()
{
    const std::optional<WidgetDeepLink> link = m_router->pending();
    if (!link)
        return;
    // Taken before acting on it, so every link is handled once.
    m_router->setPending(std::nullopt);
    // Any link that is not openNote creates a new note in the current folder.
    if (link->kind() == WidgetDeepLink::Kind::openNote)
        m_noteListViewModel->setSelectedNoteID(link->noteID());
    else
        newNote();
}

void ContentView::applyColorScheme(bool isDark)
{
    m_workspace->primaryEditor().applyColorScheme(isDark);
    m_workspace->secondaryEditor().applyColorScheme(isDark);
}

void ContentView::newNote()
{
    // Queued, so the calling menu or tab-bar handler returns before the list creates the note.
    QMetaObject::invokeMethod(
        this, [this] { m_noteListViewModel->createNote(currentFolderID()); }, Qt::QueuedConnection);
}

void ContentView::newFolder()
{
    // The folder is named "새 폴더" and is created under the sidebar's current folder, or with no
    // parent when none is selected.
    QMetaObject::invokeMethod(
        this,
        [this] { m_sidebarViewModel->createFolder(QStringLiteral("새 폴더"), currentFolderID()); },
        Qt::QueuedConnection);
}

void ContentView::save()
{
    // The second pane is stored only after the first, never at the same time.
    const QPointer<ContentView> self = this;
    // The QPointer is checked in the continuation, so a view destroyed while the first save runs
    // starts nothing.
    m_workspace->primaryEditor().saveNow().then(this, [self] {
        // The secondary editor is saved only if the window is still split when the first save
        // finishes.
        if (self && isSplit(self->m_workspace->splitMode()))
            self->m_workspace->secondaryEditor().saveNow();
    });
}

void ContentView::closeCurrentTab()
{
    const std::optional<QUuid> noteID = m_noteListViewModel->selectedNoteID();
    if (!noteID)
        return;
    // close returns the note to select next, possibly none, and that becomes the list's selection.
    m_noteListViewModel->setSelectedNoteID(m_openTabs->close(*noteID, noteID));
}

void ContentView::selectAdjacentTab(int offset)
{
    // The offset is -1 or 1 from the menu. With no neighbour, nullopt comes back and the selection
    // stays as it is.
    const std::optional<QUuid> next =
        m_openTabs->adjacentNoteID(m_noteListViewModel->selectedNoteID(), offset);
    if (next)
        m_noteListViewModel->setSelectedNoteID(next);
}

void ContentView::showOpenPDFPanel()
{
    const QPointer<ContentView> self = this;
    // The panel is shown over the top-level window, and the callback is dropped if this view is
    // gone by the time a file is chosen.
    m_seams.openPDFPanel(window(), [self](const QString &path) {
        if (self)
            self->setStandalonePDFURL(path);
    });
}

void ContentView::setStandalonePDFURL(const std::optional<QString> &path)
{
    // The equality check also stops re-entry. When reject() fires finished, the handler's call
    // with nullopt finds the path already cleared.
    if (path == m_standalonePDFURL)
        return;
    m_standalonePDFURL = path;
    presentStandalonePDF();
}

void ContentView::presentStandalonePDF()
{
    if (!m_standalonePDFURL) {
        if (m_pdfPreviewSheet)
            m_pdfPreviewSheet->reject();
        return;
    }
    // An open sheet only switches to the new file, so there is never more than one preview.
    if (m_pdfPreviewSheet) {
        m_pdfPreviewSheet->setPath(*m_standalonePDFURL);
        return;
    }
    auto *sheet = new PDFPreviewSheet(*m_standalonePDFURL, this);
    // Its close button, Escape and the window manager's close all end in finished; the next
    // Open PDF makes a new sheet.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        sheet->deleteLater();
        // Cleared before the nested call, because deleteLater has not yet reset the QPointer;
        // otherwise presentStandalonePDF would reject this sheet again.
        m_pdfPreviewSheet = nullptr;
        setStandalonePDFURL(std::nullopt);
    });
    m_pdfPreviewSheet = sheet;
    // open() shows the sheet window-modal and returns at once.
    sheet->open();
}

void ContentView::publishActions()
{
    // Every command is published under this view's key, and the destructor withdraws it under the
    // same key. New Tab runs the same action as New Note.
    m_registry->publish(MenuCommand::newNote, this, [this] { newNote(); });
    m_registry->publish(MenuCommand::newFolder, this, [this] { newFolder(); });
    m_registry->publish(MenuCommand::save, this, [this] { save(); });
    m_registry->publish(MenuCommand::toggleHorizontalSplit, this, [this] {
        // The split toggles pass the selected note, so the workspace can decide what the new pane
        // shows.
        m_workspace->toggleHorizontalSplit(m_noteListViewModel->selectedNoteID());
    });
    m_registry->publish(MenuCommand::toggleVerticalSplit, this, [this] {
        m_workspace->toggleVerticalSplit(m_noteListViewModel->selectedNoteID());
    });
    m_registry->publish(MenuCommand::openPDF, this, [this] { showOpenPDFPanel(); });
    m_registry->publish(MenuCommand::newTab, this, [this] { newNote(); });
    m_registry->publish(MenuCommand::previousTab, this, [this] { selectAdjacentTab(-1); });
    m_registry->publish(MenuCommand::nextTab, this, [this] { selectAdjacentTab(1); });
}

void ContentView::publishCloseTab()
{
    // Re-run on each selection change, so Close Tab is published only while there is a note to
    // close.
    if (m_noteListViewModel->selectedNoteID())
        m_registry->publish(MenuCommand::closeTab, this, [this] { closeCurrentTab(); });
    else
        m_registry->withdraw(MenuCommand::closeTab, this);
}

} // namespace mossleaf
