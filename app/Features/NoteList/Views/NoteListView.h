#pragma once

#include "Features/Sidebar/SidebarSelection.h"
#include "Storage/Folder.h"
#include "Storage/NoteSummary.h"
#include "Storage/Tag.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QStackedWidget;
class QToolButton;

namespace mossleaf {

class EmptyStateView;
class NoteListViewModel;
class NoteRowDelegate;
class NoteRowListView;

// The middle column of the main window: the notes of the sidebar's selection or, while a query
// is typed, the search hits; the column's toolbar, search field, selection mode, row menus,
// bulk-delete confirmation and error alert. All state lives in the view model; the view shows
// it and passes the user's actions on.
class NoteListView : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    NoteListView(NoteListViewModel *viewModel, const SidebarSelection &selection,
                 const std::optional<QUuid> &currentFolderID, const QList<Folder> &availableFolders,
                 const QList<Tag> &availableTags, QWidget *parent = nullptr);
    ~NoteListView() override;

    // A new selection reloads the list.
    void setSelection(const SidebarSelection &selection);
    void setCurrentFolderID(const std::optional<QUuid> &folderID);
    void setAvailableFolders(const QList<Folder> &folders);
    void setAvailableTags(const QList<Tag> &tags);
    // The present moment in the user's time zone, for the countdown and the date filters.
    void setClock(Clock clock);

    const SidebarSelection &selection() const { return m_selection; }
    bool isTrashMode() const { return m_selection == SidebarSelection::trash(); }
    QString listTitle() const;
    // Whether the arrow key was handled: moves the selection within the shown ids.
    bool moveSelection(int offset, const QList<QUuid> &ids);
    QList<QUuid> dragNoteIDs(const NoteSummary &note) const;
    QMenu *filterMenu() const { return m_filterMenu; }
    // The row menu for the note; nothing in selection mode.
    QMenu *contextMenu(const NoteSummary &note, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildHeader();
    void buildLists();
    void buildFilterMenu();
    void rebuildTagMenu();
    void load();
    void updateMode();
    void updateTitle();
    void updateSelectionTools();
    void updateFilterButton();
    void updateOverlays();
    void showListSelection();
    void showError();
    void confirmBulkDelete();
    void setUpdatedAfter(const std::optional<QDateTime> &dateTime);

    NoteListViewModel *m_viewModel;
    SidebarSelection m_selection;
    std::optional<QUuid> m_currentFolderID;
    QList<Folder> m_availableFolders;
    QList<Tag> m_availableTags;
    Clock m_clock;
    bool m_hasLoaded = false;

    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_searchField = nullptr;
    QWidget *m_browseTools = nullptr;
    QToolButton *m_filterButton = nullptr;
    QMenu *m_filterMenu = nullptr;
    QMenu *m_tagMenu = nullptr;
    QToolButton *m_selectButton = nullptr;
    QToolButton *m_newNoteButton = nullptr;
    QWidget *m_selectionTools = nullptr;
    QToolButton *m_cancelButton = nullptr;
    QToolButton *m_selectAllButton = nullptr;
    QToolButton *m_deleteButton = nullptr;
    QStackedWidget *m_lists = nullptr;
    NoteRowListView *m_noteList = nullptr;
    NoteRowListView *m_searchList = nullptr;
    NoteRowDelegate *m_noteDelegate = nullptr;
    EmptyStateView *m_emptyNotes = nullptr;
    EmptyStateView *m_emptySearch = nullptr;
    QMessageBox *m_errorAlert = nullptr;
};

} // namespace mossleaf
