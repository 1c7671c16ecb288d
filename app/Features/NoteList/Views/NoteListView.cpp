/*
 * Builds the note list pane. A header holds the title, either the browse tools or the selection
 * tools, and a search field. Below it a stack shows either the note list or the search hits, each
 * with an empty-state overlay. User actions are forwarded to NoteListViewModel, while its signals
 * and the notes model's row changes drive updateMode, which recomputes the visible tools, the
 * shown list, the overlays and the highlighted row. Notes load on the first show, and after that
 * only when the sidebar selection changes.
 */
#include "Features/NoteList/Views/NoteListView.h"

#include "Features/Common/Views/MenuText.h"
#include "Features/NoteList/NoteDragPayload.h"
#include "Features/NoteList/NoteListViewModel.h"
#include "Features/NoteList/Views/EmptyStateView.h"
#include "Features/NoteList/Views/NoteListSymbol.h"
#include "Features/NoteList/Views/NoteRowDelegate.h"
#include "Features/NoteList/Views/NoteRowListView.h"
#include "Features/NoteList/Views/SearchHitRowDelegate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// The icon is tinted from the parent's palette once, at creation.
QToolButton *symbolButton(const QString &symbol, const QString &label, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(NoteListSymbol::icon(symbol, parent->palette().color(QPalette::ButtonText)));
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    return button;
}

QToolButton *textButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

// A list and its placeholder drawn over it, sharing one cell.
QWidget *withOverlay(QWidget *list, EmptyStateView *overlay)
{
    // The container has no parent here; adding it to the stacked widget reparents it.
    auto *container = new QWidget;
    auto *layout = new QGridLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list, 0, 0);
    // Both widgets sit in cell (0, 0), and the overlay, added second, lies over the list.
    layout->addWidget(overlay, 0, 0);
    return container;
}

} // namespace

// The initial selection, folders and tags are copied; the clock defaults to the current local time
// and can be replaced through setClock.
NoteListView::NoteListView(NoteListViewModel *viewModel, const SidebarSelection &selection,
                           const std::optional<QUuid> &currentFolderID,
                           const QList<Folder> &availableFolders, const QList<Tag> &availableTags,
                           QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_selection(selection),
      m_currentFolderID(currentFolderID), m_availableFolders(availableFolders),
      m_availableTags(availableTags), m_clock([] { return QDateTime::currentDateTime(); })
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header is built before the lists so that the vertical layout puts it on top; both
    // builders add to layout().
    buildHeader();
    buildLists();

    connect(m_viewModel, &NoteListViewModel::selectedNoteIDChanged, this,
            &NoteListView::showListSelection);
    connect(m_viewModel, &NoteListViewModel::isSelectingChanged, this, &NoteListView::updateMode);
    // Check marks are painted by the delegate, so the viewport is repainted.
    connect(m_viewModel, &NoteListViewModel::checkedNoteIDsChanged, this, [this] {
        updateSelectionTools();
        m_noteList->viewport()->update();
    });
    // The field is set only when its text differs, which prevents a loop with its textChanged
    // handler; a new query also ends selection mode.
    connect(m_viewModel, &NoteListViewModel::searchQueryChanged, this, [this] {
        if (m_searchField->text() != m_viewModel->searchQuery())
            m_searchField->setText(m_viewModel->searchQuery());
        m_viewModel->runSearch();
        if (m_viewModel->isSelecting())
            m_viewModel->toggleSelectionMode();
        updateMode();
    });
    // A change of filters reruns the search with the current query.
    connect(m_viewModel, &NoteListViewModel::searchFiltersChanged, this, [this] {
        updateFilterButton();
        m_viewModel->runSearch();
    });
    // New results may change which overlay is visible and which hit row holds the open note.
    connect(m_viewModel, &NoteListViewModel::searchResultsChanged, this, [this] {
        updateOverlays();
        showListSelection();
    });
    connect(m_viewModel, &NoteListViewModel::errorMessageChanged, this, &NoteListView::showError);
    QAbstractItemModel *notes = m_viewModel->notesModel();
    // Any change in the number of notes can enable the select button or show the empty overlay, so
    // all three signals rerun updateMode.
    connect(notes, &QAbstractItemModel::modelReset, this, &NoteListView::updateMode);
    connect(notes, &QAbstractItemModel::rowsInserted, this, &NoteListView::updateMode);
    connect(notes, &QAbstractItemModel::rowsRemoved, this, &NoteListView::updateMode);

    // Called once here so that the header matches the view model's state before the first load.
    updateFilterButton();
    updateMode();
}

NoteListView::~NoteListView() = default;

void NoteListView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(8, 6, 8, 6);
    auto *top = new QHBoxLayout;
    top->setSpacing(2);

    m_titleLabel = new QLabel(header);
    m_titleLabel->setObjectName(QStringLiteral("listTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_titleLabel->setFont(titleFont);
    // The Ignored horizontal policy lets a long title shrink to the 40-pixel minimum instead of
    // widening the header.
    m_titleLabel->setMinimumWidth(40);
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_titleLabel, 1);

    m_browseTools = new QWidget(header);
    auto *browse = new QHBoxLayout(m_browseTools);
    browse->setContentsMargins(0, 0, 0, 0);
    browse->setSpacing(2);
    m_filterButton = symbolButton(QStringLiteral("line.3.horizontal.decrease.circle"),
                                  QStringLiteral("검색 필터"), m_browseTools);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    // InstantPopup opens the menu on any click, because the button has no action of its own.
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    // This must come after the button is created, because buildFilterMenu makes m_filterButton the
    // menu's parent.
    buildFilterMenu();
    m_filterButton->setMenu(m_filterMenu);
    m_selectButton = symbolButton(QStringLiteral("checkmark.circle"),
                                  QStringLiteral("여러 개 선택"), m_browseTools);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    connect(m_selectButton, &QToolButton::clicked, m_viewModel,
            &NoteListViewModel::toggleSelectionMode);
    m_newNoteButton =
        symbolButton(QStringLiteral("square.and.pencil"), QStringLiteral("새 메모"), m_browseTools);
    m_newNoteButton->setObjectName(QStringLiteral("newNoteButton"));
    m_newNoteButton->setPopupMode(QToolButton::InstantPopup);
    auto *newNoteMenu = new QMenu(m_newNoteButton);
    const QColor menuColor = palette().color(QPalette::WindowText);
    newNoteMenu->addAction(NoteListSymbol::icon(QStringLiteral("square.and.pencil"), menuColor),
                           QStringLiteral("새 메모"), this,
                           [this] { m_viewModel->createNote(m_currentFolderID); });
    newNoteMenu->addAction(NoteListSymbol::icon(QStringLiteral("square.on.square"), menuColor),
                           QStringLiteral("새 SVG 뷰어"), this,
                           [this] { m_viewModel->createSVGViewerNote(m_currentFolderID); });
    m_newNoteButton->setMenu(newNoteMenu);
    browse->addWidget(m_filterButton);
    browse->addWidget(m_selectButton);
    browse->addWidget(m_newNoteButton);
    top->addWidget(m_browseTools);

    // Shown in place of the browse tools while selecting; updateMode switches between the two.
    m_selectionTools = new QWidget(header);
    auto *selecting = new QHBoxLayout(m_selectionTools);
    selecting->setContentsMargins(0, 0, 0, 0);
    selecting->setSpacing(2);
    m_cancelButton = textButton(QStringLiteral("취소"), m_selectionTools);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancelButton, &QToolButton::clicked, m_viewModel,
            &NoteListViewModel::toggleSelectionMode);
    m_selectAllButton = textButton(QString(), m_selectionTools);
    m_selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    // A single button toggles: when every listed note is checked it clears them, otherwise it
    // checks all. Example: 3 of 3 checked clears; 2 of 3 selects all.
    connect(m_selectAllButton, &QToolButton::clicked, this, [this] {
        if (m_viewModel->checkedNoteIDs().size() == m_viewModel->notes().size())
            m_viewModel->clearChecked();
        else
            m_viewModel->selectAll();
    });
    m_deleteButton = textButton(QString(), m_selectionTools);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_deleteButton->setIcon(
        NoteListSymbol::icon(QStringLiteral("trash"), QColor(0xD7, 0x3A, 0x35)));
    // Deleting goes through a confirmation dialog first.
    connect(m_deleteButton, &QToolButton::clicked, this, &NoteListView::confirmBulkDelete);
    selecting->addWidget(m_cancelButton);
    selecting->addWidget(m_selectAllButton);
    selecting->addWidget(m_deleteButton);
    top->addWidget(m_selectionTools);
    headerLayout->addLayout(top);

    m_searchField = new QLineEdit(header);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("제목, 본문, 코드, 태그 검색"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->addAction(NoteListSymbol::icon(QStringLiteral("magnifyingglass"),
                                                  palette().color(QPalette::PlaceholderText)),
                             QLineEdit::LeadingPosition);
    // Only text that differs is sent on, since setting the field from the view model also emits
    // textChanged.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text != m_viewModel->searchQuery())
            m_viewModel->setSearchQuery(text);
    });
    headerLayout->addWidget(m_searchField);
    layout()->addWidget(header);
}

void NoteListView::buildLists()
{
    // Created without a parent; the overlay container and the stacked widget take ownership later.
    m_noteList = new NoteRowListView;
    m_noteList->setObjectName(QStringLiteral("noteList"));
    m_noteList->setModel(m_viewModel->notesModel());
    m_noteDelegate = new NoteRowDelegate(m_viewModel, m_noteList);
    m_noteDelegate->setTrashMode(isTrashMode());
    m_noteList->setItemDelegate(m_noteDelegate);
    // Rows index straight into m_viewModel->notes(), so that list and the notes model must keep
    // the same order; a click checks or unchecks a note in selection mode and opens it otherwise.
    m_noteList->onClick = [this](const QModelIndex &index) {
        const QUuid id = m_viewModel->notes().at(index.row()).id;
        if (m_viewModel->isSelecting())
            m_viewModel->toggleChecked(id);
        else
            m_viewModel->setSelectedNoteID(id);
    };
    // Arrow keys move the open note through the ids in display order; the returned bool comes from
    // moveSelection.
    m_noteList->onArrow = [this](int offset) {
        QList<QUuid> ids;
        ids.reserve(m_viewModel->notes().size());
        for (const NoteSummary &note : m_viewModel->notes())
            ids.append(note.id);
        return moveSelection(offset, ids);
    };
    // Dragging a checked row in selection mode carries every checked note; see dragNoteIDs.
    m_noteList->dragData = [this](const QModelIndex &index) {
        return NoteDragPayload::mimeData(dragNoteIDs(m_viewModel->notes().at(index.row())));
    };
    // Clicks on empty space get no menu, nor do rows for which contextMenu returns null.
    connect(m_noteList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_noteList->indexAt(pos);
        if (!index.isValid())
            return;
        if (QMenu *menu = contextMenu(m_viewModel->notes().at(index.row()), this))
            menu->popup(m_noteList->viewport()->mapToGlobal(pos));
    });

    m_searchList = new NoteRowListView;
    m_searchList->setObjectName(QStringLiteral("searchList"));
    m_searchList->setModel(m_viewModel->searchResultsModel());
    m_searchList->setItemDelegate(
        new SearchHitRowDelegate(m_viewModel->searchResultsModel(), m_searchList));
    // A click on a search hit always opens the note, because a new query ends selection mode.
    m_searchList->onClick = [this](const QModelIndex &index) {
        m_viewModel->setSelectedNoteID(m_viewModel->searchResults().at(index.row()).noteID);
    };
    m_searchList->onArrow = [this](int offset) {
        QList<QUuid> ids;
        for (const SearchHit &hit : m_viewModel->searchResults())
            ids.append(hit.noteID);
        return moveSelection(offset, ids);
    };
    m_searchList->dragData = [this](const QModelIndex &index) {
        // A search row drags only its own note.
        return NoteDragPayload::mimeData({m_viewModel->searchResults().at(index.row()).noteID});
    };

    m_emptyNotes = new EmptyStateView;
    m_emptyNotes->setObjectName(QStringLiteral("emptyNotes"));
    m_emptySearch = new EmptyStateView;
    m_emptySearch->setObjectName(QStringLiteral("emptySearch"));
    // Index 0 holds the note list and index 1 the search list; updateMode picks between them by
    // isSearching.
    m_lists = new QStackedWidget(this);
    m_lists->addWidget(withOverlay(m_noteList, m_emptyNotes));
    m_lists->addWidget(withOverlay(m_searchList, m_emptySearch));
    layout()->addWidget(m_lists);
}

void NoteListView::buildFilterMenu()
{
    m_filterMenu = new QMenu(m_filterButton);
    QAction *favoritesOnly = m_filterMenu->addAction(QStringLiteral("즐겨찾기만"));
    favoritesOnly->setObjectName(QStringLiteral("favoritesOnly"));
    favoritesOnly->setCheckable(true);
    // The filters are copied, changed and set back whole, so the other filter fields keep their
    // values.
    connect(favoritesOnly, &QAction::triggered, this, [this](bool checked) {
        SearchFilters filters = m_viewModel->searchFilters();
        filters.favoritesOnly = checked;
        m_viewModel->setSearchFilters(filters);
    });
    // Keeps the check state in step when filters change from elsewhere; the action is the context
    // object, so the connection ends with it.
    connect(m_viewModel, &NoteListViewModel::searchFiltersChanged, favoritesOnly,
            [this, favoritesOnly] {
                favoritesOnly->setChecked(m_viewModel->searchFilters().favoritesOnly);
            });

    // Filled now and refilled by setAvailableTags.
    m_tagMenu = m_filterMenu->addMenu(QStringLiteral("태그"));
    rebuildTagMenu();

    QMenu *dates = m_filterMenu->addMenu(QStringLiteral("수정일"));
    dates->addAction(QStringLiteral("전체"), this, [this] { setUpdatedAfter(std::nullopt); });
    dates->addAction(QStringLiteral("오늘"), this, [this] {
        const QDateTime now = m_clock();
        // The start of today in now's time zone, so the filter matches from local midnight.
        setUpdatedAfter(now.date().startOfDay(now.timeZone()));
    });
    // addDays keeps the time of day. Example: for 7 at 15:00, the filter starts at 15:00 seven
    // calendar days earlier, not at midnight.
    for (const int days : {7, 30}) {
        dates->addAction(QStringLiteral("최근 %1일").arg(days), this,
                         [this, days] { setUpdatedAfter(m_clock().addDays(-days)); });
    }
}

void NoteListView::rebuildTagMenu()
{
    // Clearing drops the old tag actions so that renamed or removed tags do not linger.
    m_tagMenu->clear();
    m_tagMenu->addAction(QStringLiteral("전체"), this, [this] {
        SearchFilters filters = m_viewModel->searchFilters();
        filters.tagID.reset();
        m_viewModel->setSearchFilters(filters);
    });
    for (const Tag &tag : std::as_const(m_availableTags)) {
        // Each action captures the tag's id, not the Tag itself, so the filter uses the id as it
        // stood when the menu was built.
        m_tagMenu->addAction(MenuText::verbatim(tag.name), this, [this, id = tag.id] {
            SearchFilters filters = m_viewModel->searchFilters();
            filters.tagID = id;
            m_viewModel->setSearchFilters(filters);
        });
    }
}

void NoteListView::setUpdatedAfter(const std::optional<QDateTime> &dateTime)
{
    SearchFilters filters = m_viewModel->searchFilters();
    // An invalid date-time clears the filter just as nullopt does.
    if (dateTime && dateTime->isValid())
        filters.updatedAfter = Date::fromDateTime(*dateTime);
    else
        filters.updatedAfter.reset();
    m_viewModel->setSearchFilters(filters);
}

void NoteListView::setSelection(const SidebarSelection &selection)
{
    // Equal selections return early, so repeated sidebar notifications do not cause a reload.
    if (selection == m_selection)
        return;
    m_selection = selection;
    m_noteDelegate->setTrashMode(isTrashMode());
    updateMode();
    // Before the first show nothing is loaded yet; showEvent then loads with the new selection.
    if (m_hasLoaded)
        load();
}

void NoteListView::setCurrentFolderID(const std::optional<QUuid> &folderID)
{
    // Only stored: a new-note action reads it when it fires, so nothing needs refreshing.
    m_currentFolderID = folderID;
}

void NoteListView::setAvailableFolders(const QList<Folder> &folders)
{
    m_availableFolders = folders;
    // The title may name a folder whose name has just changed.
    updateTitle();
}

void NoteListView::setAvailableTags(const QList<Tag> &tags)
{
    m_availableTags = tags;
    rebuildTagMenu();
    updateTitle();
}

void NoteListView::setClock(Clock clock)
{
    m_clock = clock;
    // The delegate gets the same clock, and the repaint makes the rows use it.
    m_noteDelegate->setClock(std::move(clock));
    m_noteList->viewport()->update();
}

QString NoteListView::listTitle() const
{
    // Folder and tag titles come from the current lists so that renames show; when the id is not
    // found, the selection's own title is used.
    if (m_selection.kind() == SidebarSelection::Kind::folder) {
        for (const Folder &folder : m_availableFolders) {
            if (folder.id == m_selection.id())
                return folder.name;
        }
    } else if (m_selection.kind() == SidebarSelection::Kind::tag) {
        for (const Tag &tag : m_availableTags) {
            if (tag.id == m_selection.id())
                return tag.name;
        }
    }
    return m_selection.title();
}

bool NoteListView::moveSelection(int offset, const QList<QUuid> &ids)
{
    // Returns false so the caller handles the key itself: arrows do not move the open note in
    // selection mode or on an empty list.
    if (m_viewModel->isSelecting() || ids.isEmpty())
        return false;
    const std::optional<QUuid> &selected = m_viewModel->selectedNoteID();
    const qsizetype position = selected ? ids.indexOf(*selected) : -1;
    // With no note open, or with an open note that is not in this list, any arrow opens the first
    // row.
    if (position == -1) {
        m_viewModel->setSelectedNoteID(ids.first());
        return true;
    }
    // Example: at position 0, offset -1 clamps to 0; with 5 ids, position 4 plus 1 stays at 4.
    m_viewModel->setSelectedNoteID(
        ids.at(std::clamp<qsizetype>(position + offset, 0, ids.size() - 1)));
    return true;
}

QList<QUuid> NoteListView::dragNoteIDs(const NoteSummary &note) const
{
    const QSet<QUuid> &checked = m_viewModel->checkedNoteIDs();
    // A lone checked note, or a dragged note that is not checked, is dragged alone; the checked
    // ids come in QSet order, not display order.
    if (m_viewModel->isSelecting() && checked.contains(note.id) && checked.size() > 1)
        return QList<QUuid>(checked.cbegin(), checked.cend());
    return {note.id};
}

QMenu *NoteListView::contextMenu(const NoteSummary &note, QWidget *parent)
{
    // No menu in selection mode; the caller then shows nothing.
    if (m_viewModel->isSelecting())
        return nullptr;
    auto *menu = new QMenu(parent);
    // Deletes itself when closed, so each right-click builds a fresh menu without piling them up.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (isTrashMode()) {
        // The note is captured by value, so each action works on the summary as it was when the
        // menu opened.
        menu->addAction(QStringLiteral("복원"), this, [this, note] { m_viewModel->restore(note); });
        menu->addAction(QStringLiteral("지금 완전히 삭제"), this,
                        [this, note] { m_viewModel->deletePermanently(note); });
    } else {
        menu->addAction(note.isFavorite ? QStringLiteral("즐겨찾기 해제")
                                        : QStringLiteral("즐겨찾기 추가"),
                        this, [this, note] { m_viewModel->toggleFavorite(note); });
        menu->addAction(QStringLiteral("휴지통으로 이동"), this,
                        [this, note] { m_viewModel->moveToTrash(note); });
    }
    return menu;
}

void NoteListView::showEvent(QShowEvent *event)
{
    // Loading waits for the first show; later loads come from setSelection.
    QWidget::showEvent(event);
    if (!m_hasLoaded)
        load();
}

void NoteListView::load()
{
    // Set before loading so that setSelection loads directly from now on.
    m_hasLoaded = true;
    m_viewModel->load(m_selection.noteListFilter());
}

void NoteListView::updateMode()
{
    const bool selecting = m_viewModel->isSelecting();
    const bool searching = m_viewModel->isSearching();
    m_browseTools->setVisible(!selecting);
    m_selectionTools->setVisible(selecting);
    // Selecting needs notes to check and is not offered during a search.
    m_selectButton->setEnabled(!m_viewModel->notes().isEmpty() && !searching);
    m_newNoteButton->setEnabled(!isTrashMode());
    // In selection mode, rows show painted check marks instead of a highlighted current row.
    m_noteList->setSelectionMode(selecting ? QAbstractItemView::NoSelection
                                           : QAbstractItemView::SingleSelection);
    m_lists->setCurrentIndex(searching ? 1 : 0);
    updateTitle();
    updateSelectionTools();
    updateOverlays();
    showListSelection();
    m_noteList->viewport()->update();
}

void NoteListView::updateTitle()
{
    m_titleLabel->setText(m_viewModel->isSearching() ? QStringLiteral("검색 결과") : listTitle());
}

void NoteListView::updateSelectionTools()
{
    const qsizetype checked = m_viewModel->checkedNoteIDs().size();
    // Example: with 4 notes, 4 checked reads as clearing and 3 as select-all; the delete label
    // then gains the count, as in " (3)".
    m_selectAllButton->setText(checked == m_viewModel->notes().size()
                                   ? QStringLiteral("선택 해제")
                                   : QStringLiteral("전체 선택"));
    QString text = isTrashMode() ? QStringLiteral("완전히 삭제") : QStringLiteral("삭제");
    if (checked > 0)
        text += QStringLiteral(" (%1)").arg(checked);
    m_deleteButton->setText(text);
    // There is nothing to delete until at least one note is checked.
    m_deleteButton->setEnabled(checked > 0);
}

void NoteListView::updateFilterButton()
{
    // The filled symbol and a different accessible name show that some filter is active.
    const bool empty = m_viewModel->searchFilters().isEmpty();
    m_filterButton->setIcon(
        NoteListSymbol::icon(empty ? QStringLiteral("line.3.horizontal.decrease.circle")
                                   : QStringLiteral("line.3.horizontal.decrease.circle.fill"),
                             palette().color(QPalette::ButtonText)));
    m_filterButton->setAccessibleName(empty ? QStringLiteral("검색 필터")
                                            : QStringLiteral("검색 필터 적용됨"));
}

void NoteListView::updateOverlays()
{
    // Both placeholders are refilled on every call, since trash mode and the query may have
    // changed.
    if (isTrashMode())
        m_emptyNotes->setContent(QStringLiteral("trash"), QStringLiteral("휴지통이 비어 있습니다"));
    else
        m_emptyNotes->setContent(QStringLiteral("note.text"), QStringLiteral("메모가 없습니다"));
    m_emptyNotes->setVisible(m_viewModel->notes().isEmpty() && !m_viewModel->isSearching());
    // The query goes in as plain text, because the EmptyStateView labels use Qt::PlainText.
    m_emptySearch->setContent(
        QStringLiteral("magnifyingglass"),
        QStringLiteral("“%1”에 대한 결과 없음").arg(m_viewModel->searchQuery()),
        QStringLiteral("다른 검색어를 입력해 보세요."));
    // Shown whenever there are no hits; it is only seen while its page of the stack is current.
    m_emptySearch->setVisible(m_viewModel->searchResults().isEmpty());
}

void NoteListView::showListSelection()
{
    const std::optional<QUuid> &selected = m_viewModel->selectedNoteID();
    // Row -1 clears the highlight; any other row becomes current and selected and is scrolled into
    // view.
    const auto show = [](NoteRowListView *list, qsizetype row) {
        if (row == -1) {
            list->selectionModel()->clear();
            return;
        }
        const QModelIndex index = list->model()->index(int(row), 0);
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(index);
    };
    const bool selecting = m_viewModel->isSelecting();
    // In selection mode, the note list shows no highlight even when a note is open.
    show(m_noteList, selected && !selecting ? m_viewModel->notesModel()->indexOf(*selected) : -1);
    qsizetype hitRow = -1;
    const QList<SearchHit> &hits = m_viewModel->searchResults();
    // A linear search for the open note's hit; with no open note the loop does not run and the
    // search list's highlight is cleared.
    for (qsizetype row = 0; selected && row < hits.size(); ++row) {
        if (hits.at(row).noteID == *selected) {
            hitRow = row;
            break;
        }
    }
    show(m_searchList, hitRow);
}

void NoteListView::showError()
{
    const std::optional<QString> &message = m_viewModel->errorMessage();
    // A cleared message closes any open alert; the alert object is kept for reuse.
    if (!message) {
        if (m_errorAlert)
            m_errorAlert->close();
        return;
    }
    // Created once and reused, so a new error that arrives while the alert is open only replaces
    // its text.
    if (!m_errorAlert) {
        m_errorAlert = new QMessageBox(this);
        m_errorAlert->setObjectName(QStringLiteral("errorAlert"));
        m_errorAlert->setWindowTitle(QStringLiteral("오류"));
        m_errorAlert->setText(QStringLiteral("오류"));
        m_errorAlert->setTextFormat(Qt::PlainText);
        m_errorAlert->setIcon(QMessageBox::Warning);
        m_errorAlert->addButton(QStringLiteral("확인"), QMessageBox::RejectRole);
        // Closing the alert clears the message; the check skips the call when the message is
        // already cleared, as when the close came from a cleared message.
        connect(m_errorAlert, &QMessageBox::finished, this, [this] {
            if (m_viewModel->errorMessage())
                m_viewModel->setErrorMessage(std::nullopt);
        });
    }
    m_errorAlert->setInformativeText(*message);
    // open() shows the box window-modal and returns at once, so the event loop keeps running.
    if (!m_errorAlert->isVisible())
        m_errorAlert->open();
}

void NoteListView::confirmBulkDelete()
{
    const qsizetype count = m_viewModel->checkedNoteIDs().size();
    // With nothing checked there is no dialog; the delete button is disabled in that case too.
    if (count == 0)
        return;
    // Trash mode is captured now, so the confirmed action matches the wording shown even if the
    // mode changes while the dialog is open.
    const bool trash = isTrashMode();
    auto *dialog = new QMessageBox(this);
    dialog->setObjectName(QStringLiteral("bulkDeleteConfirm"));
    // Deletes itself on close, so repeated requests do not pile up dialogs.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTextFormat(Qt::PlainText);
    const QString title =
        QString::number(count) + (trash ? QStringLiteral("개를 완전히 삭제할까요?")
                                        : QStringLiteral("개를 휴지통으로 이동할까요?"));
    dialog->setWindowTitle(title);
    dialog->setText(title);
    if (trash) {
        dialog->setInformativeText(QStringLiteral(
            "완전히 삭제하면 되돌릴 수 없습니다. 이 메모에만 붙어 있던 태그도 함께 정리됩니다."));
    }
    QPushButton *confirm =
        dialog->addButton(trash ? QStringLiteral("완전히 삭제") : QStringLiteral("휴지통으로 이동"),
                          QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    dialog->addButton(QStringLiteral("취소"), QMessageBox::RejectRole);
    connect(dialog, &QMessageBox::buttonClicked, this,
            [this, confirm, trash](QAbstractButton *button) {
                // Only the confirm button acts; any other button does nothing.
                if (button == confirm)
                    m_viewModel->deleteCheckedNotes(trash);
            });
    dialog->open();
}

} // namespace mossleaf
