/*
 * Tests ContentView, the window content that lays out the sidebar, note list and editor panes. It
 * keeps tabs, list rows and menu commands in step with the selected note, and it drives the
 * workspace's split of two editor panes. ContentViewTest builds on ContentFixture, whose database,
 * menu registry, deep-link router, panes and pages let the tests seed data and read what the view
 * did: the panes made, their latest arguments and the schemes applied. The select helper sets the
 * list's selection and settles the event loop. That queued work is how selecting a note opens its
 * tab and fills the primary pane.
 */
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/NoteList/NoteDragPayload.h"
#include "Features/NoteList/NoteListViewModel.h"
#include "Features/NoteList/Views/NoteListView.h"
#include "Features/Sidebar/SidebarViewModel.h"
#include "Features/Sidebar/Views/SidebarView.h"
#include "Features/Workspace/OpenTabsViewModel.h"
#include "Features/Workspace/Views/EditorTabBarView.h"
#include "Features/Workspace/Views/ResizableSplitView.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "ManualClock.h"
#include "QtPrinters.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QSplitter>
#include <QTreeView>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class ContentViewTest : public testing::Test, protected ContentFixture
{
protected:
    // createNote takes only the folder, so the title is set afterwards and the note is saved
    // again.
    Note storedNote(const QString &title, const std::optional<QUuid> &folderID = std::nullopt)
    {
        Note note = database.notes.createNote(folderID);
        note.title = title;
        database.notes.save(note);
        return note;
    }

    void select(const std::optional<QUuid> &id)
    {
        // Goes through the list view model, as a user's selection would. Settling lets the queued
        // reactions update the tabs and panes.
        view->noteListViewModel().setSelectedNoteID(id);
        settle();
    }

    // The list selects a note of its own when it loads; these tests start from no tab.
    void startWithoutTabs()
    {
        select(std::nullopt);
        // Closes each tab that is open after the selection is cleared, naming no note to take
        // over.
        for (const QUuid &id : view->openTabs().openNoteIDs())
            view->openTabs().close(id, std::nullopt);
    }

    const EditorPaneArguments &primaryArguments() const
    {
        // latest is indexed by the pane widget and holds the arguments last passed to that pane.
        return panes->latest[view->primaryPane()];
    }
    const EditorPaneArguments &secondaryArguments() const
    {
        return panes->latest[view->secondaryPane()];
    }
};

TEST_F(ContentViewTest, LaysOutThreeColumnsWithTheirMinimumWidths)
{
    ContentView &content = make();
    ASSERT_EQ(content.columns()->count(), 3);
    EXPECT_EQ(content.columns()->widget(0), content.sidebarView());
    EXPECT_EQ(content.columns()->widget(1), content.noteListView());
    EXPECT_EQ(content.sidebarView()->minimumWidth(), 180);
    EXPECT_EQ(content.noteListView()->minimumWidth(), 240);
    content.show();
    const QList<int> sizes = content.columns()->sizes();
    // Once shown, the first two columns start at 220 and 300, above their minimum widths of 180
    // and 240.
    EXPECT_EQ(sizes[0], 220);
    EXPECT_EQ(sizes[1], 300);
}

TEST_F(ContentViewTest, LogsTheFirstPaintOfTheListedNotesOnce)
{
    LogCapture startup("com.mossleaf.app.startup");
    ContentView &empty = make();
    // Picks, among every item view inside the list view, the one whose model is the list's notes
    // model.
    QAbstractItemView *list = nullptr;
    for (QAbstractItemView *candidate : empty.noteListView()->findChildren<QAbstractItemView *>())
        if (candidate->model() == empty.noteListViewModel().notesModel())
            list = candidate;
    ASSERT_NE(list, nullptr);
    // Painting while no notes are listed logs no milestone.
    list->viewport()->repaint();
    EXPECT_EQ(startup.count("note list painted"), 0);

    storedNote(QStringLiteral("첫 메모"));
    empty.noteListViewModel().load(NoteListFilter::all());
    settle();
    // Two repaints after a note is listed log the milestone only once, on the first paint that
    // shows notes.
    for (int paint = 0; paint < 2; ++paint)
        list->viewport()->repaint();
    EXPECT_EQ(startup.count("note list painted"), 1);
}

TEST_F(ContentViewTest, MakesEachPaneOnceOverTheWorkspaceEditors)
{
    ContentView &content = make();
    // Exactly two panes are made at construction, one for each workspace editor, and the first is
    // the primary pane.
    ASSERT_EQ(panes->made.size(), 2);
    EXPECT_EQ(panes->made[0].viewModel, &content.workspace().primaryEditor());
    EXPECT_EQ(panes->made[1].viewModel, &content.workspace().secondaryEditor());
    EXPECT_EQ(panes->made[0].pane, content.primaryPane());
}

TEST_F(ContentViewTest, SelectingAListedNoteOpensItsTabAndThePrimaryPane)
{
    const Note note = storedNote(QStringLiteral("회의록"));
    ContentView &content = make();
    select(note.id);
    EXPECT_EQ(content.openTabs().openNoteIDs(), QList<QUuid>{note.id});
    EXPECT_EQ(content.openTabs().titles().value(note.id), QStringLiteral("회의록"));
    EXPECT_EQ(content.tabBar()->activeNoteID(), note.id);
    EXPECT_EQ(primaryArguments().noteID, note.id);
    EXPECT_EQ(primaryArguments().viewModel, &content.workspace().primaryEditor());
}

TEST_F(ContentViewTest, ASavedNoteReplacesItsListRowAndTabTitle)
{
    const Note note = storedNote(QStringLiteral("처음"));
    ContentView &content = make();
    startWithoutTabs();
    select(note.id);

    struct Case
    {
        QString title;
        QString tabTitle;
    };
    // An empty or whitespace-only title shows as the untitled placeholder in the tab, while the
    // list row keeps the title exactly as saved.
    const Case cases[] = {{QStringLiteral("새 제목"), QStringLiteral("새 제목")},
                          {QString(), QStringLiteral("제목 없음")},
                          {QStringLiteral("  \n "), QStringLiteral("제목 없음")}};
    // The cases run for both editors, so a save from either pane reaches the tabs and the list.
    for (EditorViewModel *pane :
         {&content.workspace().primaryEditor(), &content.workspace().secondaryEditor()}) {
        for (const Case &c : cases) {
            Note saved = note;
            saved.title = c.title;
            Q_EMIT pane->noteUpdated(saved);
            EXPECT_EQ(content.openTabs().titles().value(note.id), c.tabTitle);
            const auto row = std::find_if(content.noteListViewModel().notes().cbegin(),
                                          content.noteListViewModel().notes().cend(),
                                          [&](const NoteSummary &s) { return s.id == note.id; });
            ASSERT_NE(row, content.noteListViewModel().notes().cend());
            EXPECT_EQ(row->title, c.title);
        }
    }
    // A note without a tab leaves the tabs as they were.
    Note saved = storedNote(QStringLiteral("다른 노트"));
    saved.title = QStringLiteral("바뀜");
    // The note saved here has no tab, so the open tabs stay just the first note.
    Q_EMIT content.workspace().primaryEditor().noteUpdated(saved);
    EXPECT_EQ(content.openTabs().openNoteIDs(), QList<QUuid>{note.id});
}

TEST_F(ContentViewTest, EveryTagChangeReloadsTheSidebarTags)
{
    ContentView &content = make();
    // One reload comes from the editor's tagsChanged and one from the list's onTagsChanged. The
    // two signals give two reloads, not merged into one.
    QSignalSpy reloads(&content.sidebarViewModel(), &SidebarViewModel::tagsChanged);
    Q_EMIT content.workspace().primaryEditor().tagsChanged();
    content.noteListViewModel().onTagsChanged();
    settle();
    EXPECT_EQ(reloads.count(), 2);
}

TEST_F(ContentViewTest, TheCurrentFolderIsTheSelectedFolderOnly)
{
    const Folder folder = database.folders.createFolder(QStringLiteral("업무"), std::nullopt);
    const Tag tag = database.tags.createTag(QStringLiteral("중요"));
    ContentView &content = make();
    struct Case
    {
        SidebarSelection selection;
        std::optional<QUuid> folderID;
    };
    // Only a folder selection gives a current folder. Tag, all, recent, favourites and trash give
    // none.
    const Case cases[] = {{SidebarSelection::folder(folder.id), folder.id},
                          {SidebarSelection::tag(tag.id), std::nullopt},
                          {SidebarSelection::all(), std::nullopt},
                          {SidebarSelection::recent(), std::nullopt},
                          {SidebarSelection::favorites(), std::nullopt},
                          {SidebarSelection::trash(), std::nullopt}};
    for (const Case &c : cases) {
        content.sidebarViewModel().setSelection(c.selection);
        EXPECT_EQ(content.currentFolderID(), c.folderID);
    }
}

TEST_F(ContentViewTest, AdjacentTabsWrapAroundAndStartAtTheFirst)
{
    const Note a = storedNote("A"), b = storedNote("B"), c = storedNote("C"), d = storedNote("D");
    ContentView &content = make();
    startWithoutTabs();
    for (const Note *note : {&a, &b, &c})
        select(note->id);
    struct Case
    {
        std::optional<QUuid> selected;
        int offset;
        std::optional<QUuid> expected;
    };
    // Moves wrap around the tabs A, B, C: forward from C gives A, and back from A gives C. With
    // the untabbed D selected, either direction starts at the first tab, A.
    const Case cases[] = {{c.id, 1, a.id},  {a.id, -1, c.id}, {b.id, 1, c.id},
                          {b.id, -1, a.id}, {d.id, 1, a.id},  {d.id, -1, a.id}};
    for (const Case &testCase : cases) {
        content.noteListViewModel().setSelectedNoteID(testCase.selected);
        // Selecting the untabbed note opens it; take it out again for the case.
        if (testCase.selected == d.id)
            content.openTabs().close(d.id, std::nullopt);
        content.selectAdjacentTab(testCase.offset);
        EXPECT_EQ(content.noteListViewModel().selectedNoteID(), testCase.expected);
    }
}

TEST_F(ContentViewTest, AdjacentTabsDoNothingWithoutTabs)
{
    ContentView &content = make();
    startWithoutTabs();
    content.selectAdjacentTab(1);
    content.selectAdjacentTab(-1);
    EXPECT_EQ(content.noteListViewModel().selectedNoteID(), std::nullopt);
}

TEST_F(ContentViewTest, ClosingTabsHandsTheSelectionOnAndCloseTabIsOnlyOfferedWithASelection)
{
    const Note a = storedNote("A"), b = storedNote("B"), c = storedNote("C");
    ContentView &content = make();
    startWithoutTabs();
    // closeTab is published only while a note is selected, whereas newNote is there with no
    // selection.
    EXPECT_FALSE(registry.contains(MenuCommand::closeTab));
    EXPECT_TRUE(registry.contains(MenuCommand::newNote));
    for (const Note *note : {&a, &b, &c})
        select(note->id);
    EXPECT_TRUE(registry.contains(MenuCommand::closeTab));

    // Tabs are A, B, C. Closing B hands the selection to the next tab, C. Closing C, now the last,
    // hands it back to A. Closing A through the menu command leaves nothing selected.
    select(b.id);
    content.closeCurrentTab();
    EXPECT_EQ(content.noteListViewModel().selectedNoteID(), c.id);
    content.closeCurrentTab();
    EXPECT_EQ(content.noteListViewModel().selectedNoteID(), a.id);
    registry.trigger(MenuCommand::closeTab);
    EXPECT_EQ(content.noteListViewModel().selectedNoteID(), std::nullopt);
    EXPECT_TRUE(content.openTabs().openNoteIDs().isEmpty());
    EXPECT_FALSE(registry.contains(MenuCommand::closeTab));
    EXPECT_EQ(primaryArguments().noteID, std::nullopt);
}

TEST_F(ContentViewTest, PublishesTheWindowsTenActionsAndLeavesThePanesFourAbsent)
{
    const Note note = storedNote("A");
    make();
    const QSet<MenuCommand> paneCommands = {MenuCommand::exportNote, MenuCommand::find,
                                            MenuCommand::replace, MenuCommand::goToLine};
    for (const std::optional<QUuid> &selected :
         {std::optional<QUuid>(note.id), std::optional<QUuid>()}) {
        select(selected);
        for (const MenuCommandItem &item : menuCommandItems()) {
            SCOPED_TRACE(item.title.toStdString());
            // closeTab follows the selection, and the four pane commands stay unpublished. Every
            // other menu command is published with or without a selected note.
            const bool published = item.command == MenuCommand::closeTab
                                       ? selected.has_value()
                                       : !paneCommands.contains(item.command);
            EXPECT_EQ(registry.contains(item.command), published);
        }
    }
    // Destroying the view withdraws every command it published.
    view.reset();
    for (const MenuCommandItem &item : menuCommandItems())
        EXPECT_FALSE(registry.contains(item.command)) << item.title.toStdString();
}

TEST_F(ContentViewTest, SaveStoresThePrimaryPaneThenTheSecondOnlyWhileSplit)
{
    const Note first = storedNote("A"), second = storedNote("B");
    ContentView &content = make();
    EditorViewModel &primary = content.workspace().primaryEditor();
    EditorViewModel &secondary = content.workspace().secondaryEditor();
    // The clock stands still, so no autosave stores a pane behind the test's back.
    const auto clock = std::make_shared<ManualClock>();
    QList<QUuid> stored;
    for (EditorViewModel *pane : {&primary, &secondary}) {
        pane->setClock(clock);
        QObject::connect(pane, &EditorViewModel::noteUpdated, view.get(),
                         [&](const Note &note) { stored.append(note.id); });
    }
    typeInto(primary, pages[0], first, QStringLiteral("첫째"));
    typeInto(secondary, pages[1], second, QStringLiteral("둘째"));

    // Without a split, save stores only the primary pane. The secondary keeps its unsaved text.
    registry.trigger(MenuCommand::save);
    settle();
    EXPECT_EQ(stored, QList<QUuid>{first.id});
    EXPECT_TRUE(secondary.hasUnsavedChanges());

    typeInto(primary, pages[0], first, QStringLiteral("첫째 다시"));
    // With a split open, save stores the primary and then the secondary, so stored grows to three
    // entries in that order. waitFor settles repeatedly until the third entry arrives.
    content.workspace().toggleVerticalSplit(first.id);
    registry.trigger(MenuCommand::save);
    ASSERT_TRUE(waitFor([&] {
        settle();
        return stored.size() == 3;
    }));
    EXPECT_EQ(stored, (QList<QUuid>{first.id, first.id, second.id}));
}

TEST_F(ContentViewTest, ASidebarChangeClearsTheSelectionAndKeepsTheTabs)
{
    const Note note = storedNote("A");
    const Folder folder = database.folders.createFolder(QStringLiteral("업무"), std::nullopt);
    ContentView &content = make();
    select(note.id);
    // A sidebar change clears the list selection but keeps the opened tab and updates the list's
    // filter.
    content.sidebarViewModel().setSelection(SidebarSelection::folder(folder.id));
    settle();
    EXPECT_EQ(content.noteListViewModel().selectedNoteID(), std::nullopt);
    EXPECT_EQ(content.openTabs().openNoteIDs(), QList<QUuid>{note.id});
    EXPECT_EQ(content.noteListView()->selection(), SidebarSelection::folder(folder.id));
}

TEST_F(ContentViewTest, DeepLinksOpenANoteOrCreateOneInTheCurrentFolderOnce)
{
    const Folder folder = database.folders.createFolder(QStringLiteral("업무"), std::nullopt);
    const Folder other = database.folders.createFolder(QStringLiteral("개인"), std::nullopt);
    const Note elsewhere = storedNote(QStringLiteral("다른 폴더"), other.id);
    // A link waiting before the window shows is taken at once.
    router.setPending(WidgetDeepLink::openNote(elsewhere.id));
    ContentView &content = make();
    EXPECT_EQ(router.pending(), std::nullopt);
    EXPECT_EQ(content.noteListViewModel().selectedNoteID(), elsewhere.id);
    EXPECT_EQ(content.openTabs().titles().value(elsewhere.id), QStringLiteral("다른 폴더"));

    content.sidebarViewModel().setSelection(SidebarSelection::folder(folder.id));
    settle();
    // The new-note link creates its note in the folder selected in the sidebar and leaves that
    // selection as it was.
    router.setPending(WidgetDeepLink::newNote());
    settle();
    EXPECT_EQ(router.pending(), std::nullopt);
    EXPECT_EQ(content.sidebarViewModel().selection(), SidebarSelection::folder(folder.id));
    const QList<Note> inFolder = database.notes.notes(NoteListFilter::folder(folder.id));
    // Exactly one note in the folder shows the link was acted on once, and the new note is
    // selected and tabbed.
    ASSERT_EQ(inFolder.size(), 1);
    EXPECT_EQ(content.noteListViewModel().selectedNoteID(), inFolder.first().id);
    EXPECT_TRUE(content.openTabs().openNoteIDs().contains(inFolder.first().id));
}

TEST_F(ContentViewTest, NewNoteAndNewTabCreateOutsideAFolderUnlessOneIsSelected)
{
    const Tag tag = database.tags.createTag(QStringLiteral("중요"));
    ContentView &content = make();
    // A tag selection gives no current folder, so both newNote and newTab create notes outside any
    // folder.
    content.sidebarViewModel().setSelection(SidebarSelection::tag(tag.id));
    settle();
    registry.trigger(MenuCommand::newNote);
    settle();
    registry.trigger(MenuCommand::newTab);
    settle();
    const QList<Note> all = database.notes.notes(NoteListFilter::all());
    ASSERT_EQ(all.size(), 2);
    for (const Note &note : all)
        EXPECT_EQ(note.folderID, std::nullopt);
}

TEST_F(ContentViewTest, NewFolderMakesAChildOfTheSelectedFolderEveryTime)
{
    const Folder parent = database.folders.createFolder(QStringLiteral("업무"), std::nullopt);
    ContentView &content = make();
    // With no folder selected the first new folder is top-level. After the parent is selected, two
    // more triggers make two children, each with the default name.
    registry.trigger(MenuCommand::newFolder);
    settle();
    content.sidebarViewModel().setSelection(SidebarSelection::folder(parent.id));
    registry.trigger(MenuCommand::newFolder);
    registry.trigger(MenuCommand::newFolder);
    settle();
    int topLevel = 0;
    int children = 0;
    for (const Folder &folder : database.folders.folders()) {
        if (folder.id == parent.id)
            continue;
        EXPECT_EQ(folder.name, QStringLiteral("새 폴더"));
        // Tallies folders other than the parent by whether they have a parent.
        folder.parentID ? ++children : ++topLevel;
    }
    EXPECT_EQ(topLevel, 1);
    EXPECT_EQ(children, 2);
}

TEST_F(ContentViewTest, SplitTogglesMoveTheSamePanesAndPassEachItsArguments)
{
    const Note note = storedNote("A");
    ContentView &content = make();
    content.show();
    select(note.id);
    QWidget *primary = content.primaryPane();
    QWidget *secondary = content.secondaryPane();
    const qsizetype pageCount = pages.size();

    // Without a split, the primary pane has no note picker and no close action, but it gets the
    // graph view model.
    EXPECT_FALSE(primaryArguments().notePickerOptions.has_value());
    EXPECT_FALSE(primaryArguments().onClosePane);
    EXPECT_EQ(primaryArguments().noteGraphViewModel, &content.noteGraphViewModel());

    // The split reuses the same two pane widgets, primary first. The secondary shows the same note
    // with a picker, but with no search highlight and no graph.
    registry.trigger(MenuCommand::toggleHorizontalSplit);
    ASSERT_NE(content.splitView(), nullptr);
    EXPECT_EQ(content.splitView()->axis(), Qt::Horizontal);
    EXPECT_EQ(content.splitView()->first(), primary);
    EXPECT_EQ(content.splitView()->second(), secondary);
    EXPECT_TRUE(secondary->isVisible());
    EXPECT_EQ(secondaryArguments().noteID, note.id);
    EXPECT_EQ(secondaryArguments().viewModel, &content.workspace().secondaryEditor());
    EXPECT_TRUE(primaryArguments().notePickerOptions.has_value());
    EXPECT_TRUE(secondaryArguments().notePickerOptions.has_value());
    EXPECT_EQ(secondaryArguments().searchHighlightQuery, std::nullopt);
    EXPECT_EQ(secondaryArguments().noteGraphViewModel, nullptr);
    EXPECT_EQ(primaryArguments().noteGraphViewModel, &content.noteGraphViewModel());

    // Changing the axis keeps the split and the note in the secondary pane.
    registry.trigger(MenuCommand::toggleVerticalSplit);
    EXPECT_EQ(content.splitView()->axis(), Qt::Vertical);
    EXPECT_EQ(secondaryArguments().noteID, note.id);

    // Either pane's close control ends the split and keeps the first pane.
    secondaryArguments().onClosePane();
    EXPECT_EQ(content.splitView(), nullptr);
    EXPECT_TRUE(primary->isVisible());
    EXPECT_FALSE(secondary->isVisible());
    EXPECT_EQ(content.primaryPane(), primary);

    // Two toggles open and close the split again. No new panes or pages are made, so the panes are
    // moved, not rebuilt.
    registry.trigger(MenuCommand::toggleHorizontalSplit);
    registry.trigger(MenuCommand::toggleHorizontalSplit);
    EXPECT_EQ(content.splitView(), nullptr);
    EXPECT_EQ(panes->made.size(), 2);
    EXPECT_EQ(pages.size(), pageCount);
}

TEST_F(ContentViewTest, NotesDroppedOnASidebarFolderMoveThere)
{
    const Folder folder = database.folders.createFolder(QStringLiteral("업무"), std::nullopt);
    const Note a = storedNote("A"), b = storedNote("B");
    ContentView &content = make();
    auto *tree = content.sidebarView()->findChild<QTreeView *>();
    ASSERT_NE(tree, nullptr);
    // Finds the folder's row by its shown name anywhere in the tree, stopping at one hit.
    const QModelIndexList rows =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("업무"), 1,
                             Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(rows.size(), 1);
    const QPoint at = tree->visualRect(rows.first()).center();
    std::unique_ptr<QMimeData> data(NoteDragPayload::mimeData({a.id, b.id}));
    // Enter, move and drop reach the viewport in the order a real drag delivers them. Both dragged
    // notes are then moved into the folder.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(tree->viewport(), &drop);
    settle();
    for (const Note *note : {&a, &b})
        EXPECT_EQ(database.notes.note(note->id)->folderID, folder.id);
}

TEST_F(ContentViewTest, ThePrimaryPaneHighlightsTheQueryAsTypedWhileSearching)
{
    ContentView &content = make();
    struct Case
    {
        QString query;
        std::optional<QString> highlight;
    };
    // The highlight keeps the query as typed, spaces included. A query that is empty or only
    // whitespace gives none.
    const Case cases[] = {{QStringLiteral("회의"), QStringLiteral("회의")},
                          {QStringLiteral("  회의 "), QStringLiteral("  회의 ")},
                          {QStringLiteral("   "), std::nullopt},
                          {QStringLiteral("\n\t"), std::nullopt},
                          {QString(), std::nullopt}};
    for (const Case &c : cases) {
        content.noteListViewModel().setSearchQuery(c.query);
        EXPECT_EQ(content.searchHighlightQuery(), c.highlight);
        EXPECT_EQ(primaryArguments().searchHighlightQuery, c.highlight);
    }
}

TEST_F(ContentViewTest, TheSchemeReachesBothEditorPages)
{
    ContentView &content = make();
    ASSERT_EQ(pages.size(), 2);
    // Both pages are marked ready before any scheme is applied.
    for (const auto &page : pages)
        page->delegate->editorBridgeDidBecomeReady(nullptr);
    for (bool dark : {true, false}) {
        // themes records each scheme a page received; its last entry must match the latest call,
        // dark then light.
        content.applyColorScheme(dark);
        for (const auto &page : pages)
            EXPECT_EQ(page->themes.value(page->themes.size() - 1), dark);
    }
}

} // namespace
} // namespace mossleaf
