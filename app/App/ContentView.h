#pragma once

#include "Features/Editor/Pane/Views/EditorPaneArguments.h"
#include "Features/Export/Views/PDFPreviewSheet.h"
#include "Features/Workspace/WorkspaceViewModel.h"
#include "Services/WidgetDeepLink.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QSplitter;
class QStackedWidget;

namespace mossleaf {

class AppEnvironment;
class EditorPaneFactory;
class EditorTabBarView;
class MenuActionRegistry;
class NoteGraphViewModel;
class NoteListView;
class NoteListViewModel;
class OneDriveViewModel;
class OpenTabsViewModel;
class ResizableSplitView;
class SidebarView;
class SidebarViewModel;
class WidgetDeepLinkRouter;

// The content of a main window: sidebar, note list and the editor area (the tab strip over one
// pane or two) in three columns. Builds the window's own models from the environment, wires
// them so each learns what the others change, routes the selected note to the tabs and the
// primary pane, takes deep links from the router, publishes the window's menu actions and
// previews a PDF file opened from the menu.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    // Asks for one PDF file over the window and calls back with its path once one is chosen;
    // cancelling calls nothing.
    using OpenPDFPanel =
        std::function<void(QWidget *window, std::function<void(const QString &path)> onChosen)>;

    struct Seams
    {
        // Default: the editor page in Qt WebEngine.
        WorkspaceViewModel::RichEditorFactory makeRichEditor;
        // Default: each pane shows its editor page alone.
        std::shared_ptr<EditorPaneFactory> paneFactory;
        // Default: a window-modal file dialog for PDF files.
        OpenPDFPanel openPDFPanel;
    };

    static constexpr int sidebarMinimumWidth = 180;
    static constexpr int sidebarIdealWidth = 220;
    static constexpr int noteListMinimumWidth = 240;
    static constexpr int noteListIdealWidth = 300;

    ContentView(std::shared_ptr<AppEnvironment> environment, WidgetDeepLinkRouter *router,
                MenuActionRegistry *registry, Seams seams = {}, QWidget *parent = nullptr);
    ~ContentView() override;

    SidebarViewModel &sidebarViewModel() const { return *m_sidebarViewModel; }
    NoteListViewModel &noteListViewModel() const { return *m_noteListViewModel; }
    WorkspaceViewModel &workspace() const { return *m_workspace; }
    OpenTabsViewModel &openTabs() const { return *m_openTabs; }
    NoteGraphViewModel &noteGraphViewModel() const { return *m_noteGraphViewModel; }
    // The environment's; not owned.
    OneDriveViewModel &oneDriveViewModel() const;

    // The folder the sidebar shows; none for a tag or a library entry.
    std::optional<QUuid> currentFolderID() const;
    // The list's query as typed while it searches.
    std::optional<QString> searchHighlightQuery() const;

    QSplitter *columns() const { return m_columns; }
    SidebarView *sidebarView() const { return m_sidebarView; }
    NoteListView *noteListView() const { return m_noteListView; }
    EditorTabBarView *tabBar() const { return m_tabBar; }
    QWidget *primaryPane() const { return m_primaryPane; }
    QWidget *secondaryPane() const { return m_secondaryPane; }
    // Only while split.
    ResizableSplitView *splitView() const;
    // Only while a PDF is previewed.
    PDFPreviewSheet *pdfPreviewSheet() const { return m_pdfPreviewSheet; }

    // The PDF file opened with Open PDF; the preview shows exactly while it is set, and closing
    // the preview clears it.
    const std::optional<QString> &standalonePDFURL() const { return m_standalonePDFURL; }
    void setStandalonePDFURL(const std::optional<QString> &path);

    // Passes the main window's effective scheme on to both editor pages.
    void applyColorScheme(bool isDark);

    void newNote();
    void newFolder();
    void save();
    void closeCurrentTab();
    void selectAdjacentTab(int offset);
    // Returns at once; a chosen file is previewed.
    void showOpenPDFPanel();

private:
    void buildModels();
    void wireModels();
    void buildColumns();
    QWidget *buildEditorArea();
    void connectRouting();
    void publishActions();
    void publishCloseTab();
    void followSidebarSelection();
    void followSelectedNote();
    void handleDeepLink();
    void layoutPanes();
    void configurePanes();
    void presentStandalonePDF();

    const std::shared_ptr<AppEnvironment> m_environment;
    WidgetDeepLinkRouter *const m_router;
    // The window may end its registry before its content.
    const QPointer<MenuActionRegistry> m_registry;
    Seams m_seams;
    std::unique_ptr<SidebarViewModel> m_sidebarViewModel;
    std::unique_ptr<NoteListViewModel> m_noteListViewModel;
    std::unique_ptr<WorkspaceViewModel> m_workspace;
    std::unique_ptr<OpenTabsViewModel> m_openTabs;
    std::unique_ptr<NoteGraphViewModel> m_noteGraphViewModel;

    QSplitter *m_columns = nullptr;
    SidebarView *m_sidebarView = nullptr;
    NoteListView *m_noteListView = nullptr;
    EditorTabBarView *m_tabBar = nullptr;
    QStackedWidget *m_paneLayouts = nullptr;
    QWidget *m_singleHost = nullptr;
    ResizableSplitView *m_splitView = nullptr;
    QWidget *m_primaryPane = nullptr;
    QWidget *m_secondaryPane = nullptr;
    std::optional<QString> m_standalonePDFURL;
    QPointer<PDFPreviewSheet> m_pdfPreviewSheet;
};

} // namespace mossleaf
