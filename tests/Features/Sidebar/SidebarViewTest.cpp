/*
 * Exercises SidebarView on top of a real SidebarViewModel: the fixed sections and their rows,
 * selection kept in step between the tree and the model, note drags and drops onto folders, the
 * add menu and row menus with their name prompts, the error alert, and the optional sync button.
 * Helpers find the tree by object name, turn selections into rows through SidebarItemModel, and
 * send synthetic mouse and drag events to the tree's viewport. Drops reach the test through
 * onDrop, which records each call in drops.
 */
#include "Features/Sidebar/Views/SidebarView.h"
#include "Features/NoteList/NoteDragPayload.h"
#include "Features/Sidebar/Views/SidebarItemModel.h"
#include "Features/Sidebar/Views/SidebarNamePrompt.h"
#include "Screenshots.h"
#include "SidebarTestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <memory>

using namespace mossleaf;

namespace {

// One recorded call of the drop callback: the note ids and the folder they were dropped on.
struct Drop
{
    QSet<QUuid> noteIDs;
    QUuid folderID;
};

// Wraps raw bytes under the note drag MIME type without checking them, so tests can also offer
// payloads that do not parse.
std::unique_ptr<QMimeData> notePayload(const QByteArray &bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(NoteDragPayload::mimeType(), bytes);
    return data;
}

class SidebarViewTest : public SidebarTestDatabase
{
protected:
    // Shows the view, which loads the model.
    void showView(SidebarView::SyncSheetFactory syncSheetFactory = {})
    {
        // Tests that replace onDrop do so before calling this. A second call replaces the previous
        // view.
        view = std::make_unique<SidebarView>(model.get(), onDrop, std::move(syncSheetFactory));
        view->resize(260, 480);
        // The spy is made before show so the first tagsChanged is not missed; tags are published
        // after folders, so it marks a finished load.
        QSignalSpy loaded(model.get(), &SidebarViewModel::tagsChanged);
        view->show();
        ASSERT_TRUE(waitFor([&] { return loaded.count() > 0; }));
    }

    QTreeView *tree() const { return view->findChild<QTreeView *>("sidebarTree"); }
    // The cast assumes the tree's model is a SidebarItemModel.
    SidebarItemModel *rows() const { return static_cast<SidebarItemModel *>(tree()->model()); }

    QModelIndex rowOf(const SidebarSelection &selection) const
    {
        return rows()->indexOf(selection);
    }

    QPoint centerOf(const QModelIndex &index) const
    {
        // Scrolling first keeps the row inside the viewport, so the centre point lands on it.
        tree()->scrollTo(index);
        return tree()->visualRect(index).center();
    }

    void click(const QModelIndex &index, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, modifiers, centerOf(index));
    }

    std::optional<SidebarSelection> selectedRow() const
    {
        // Gives no value unless exactly one row is selected.
        const QModelIndexList selected = tree()->selectionModel()->selectedRows();
        if (selected.size() != 1)
            return std::nullopt;
        return rows()->selectionAt(selected.first());
    }

    bool highlighted(const QModelIndex &index) const
    {
        // Any background data on a row counts as the drop highlight.
        return index.data(Qt::BackgroundRole).isValid();
    }

    // Sends one drag event to the list's viewport and says whether it was accepted.
    template <typename Event> bool send(Event &&event)
    {
        // Sends straight to the viewport, bypassing the platform's drag machinery, and reports
        // whether the event was accepted.
        QCoreApplication::sendEvent(tree()->viewport(), &event);
        return event.isAccepted();
    }

    bool dragEnter(const QMimeData *data, const QPoint &at)
    {
        return send(QDragEnterEvent(at, Qt::MoveAction, data, Qt::LeftButton, {}));
    }

    bool dragMove(const QMimeData *data, const QPoint &at)
    {
        return send(QDragMoveEvent(at, Qt::MoveAction, data, Qt::LeftButton, {}));
    }

    bool dropOn(const QMimeData *data, const QPoint &at)
    {
        return send(QDropEvent(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, {}));
    }

    // Qt delivers a drop only to the widget that accepted the drag's entry.
    bool dragAndDrop(const QMimeData *data, const QPoint &at)
    {
        // A refused entry ends the gesture, since nothing further would reach the widget.
        if (!dragEnter(data, at))
            return false;
        dragMove(data, at);
        return dropOn(data, at);
    }

    template <typename Widget> Widget *visibleChild() const
    {
        // Returns the first visible match among all descendants, or nullptr.
        for (Widget *widget : view->findChildren<Widget *>())
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    QMenu *rowMenu(const QModelIndex &index)
    {
        // Emits the tree's context menu signal directly, as a right-click would, then looks for a
        // menu the view has shown. This returns only if the view shows the menu without blocking.
        Q_EMIT tree()->customContextMenuRequested(centerOf(index));
        for (QMenu *menu : view->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
            if (menu->isVisible())
                return menu;
        // A row with no menu, such as a library row, gives nullptr.
        return nullptr;
    }

    static QStringList titles(const QMenu *menu)
    {
        QStringList result;
        for (const QAction *action : menu->actions())
            result.append(action->text());
        return result;
    }

    static void choose(QMenu *menu, const QString &title)
    {
        for (QAction *action : menu->actions())
            if (action->text() == title) {
                action->trigger();
                // The menu is closed after the action so a later rowMenu does not find it still
                // open.
                menu->close();
                return;
            }
        ADD_FAILURE() << "no menu item " << title.toStdString();
    }

    void chooseFromAddMenu(const QString &title)
    {
        auto *add = view->findChild<QToolButton *>("addButton");
        ASSERT_NE(add, nullptr);
        // Triggers every action with that title in the add button's menu.
        for (QAction *action : add->menu()->actions())
            if (action->text() == title)
                action->trigger();
    }

    // Types into the open prompt and presses its button; waits for the model's edit to land.
    void answerPrompt(const QString &text, const QString &button)
    {
        SidebarNamePrompt *prompt = visibleChild<SidebarNamePrompt>();
        ASSERT_NE(prompt, nullptr);
        prompt->findChild<QLineEdit *>()->setText(text);
        // Spies are attached before the click so a reload or failure arising from it is counted.
        QSignalSpy reloaded(model.get(), &SidebarViewModel::tagsChanged);
        QSignalSpy failed(model.get(), &SidebarViewModel::errorMessageChanged);
        for (QPushButton *push : prompt->findChildren<QPushButton *>())
            if (push->text() == button)
                push->click();
        // A confirming button is expected to end in either a tags reload or an error announcement;
        // for the button titled 취소 no edit follows, so nothing is awaited.
        if (button != QStringLiteral("취소"))
            ASSERT_TRUE(waitFor([&] { return reloaded.count() + failed.count() > 0; }));
    }

    std::unique_ptr<SidebarView> view;
    QList<Drop> drops;
    // Default callback records each call; a test can replace it with one that acts on the
    // database.
    SidebarView::DropCallback onDrop = [this](const QSet<QUuid> &noteIDs, const QUuid &folderID) {
        drops.append({noteIDs, folderID});
    };
};

TEST_F(SidebarViewTest, ShowsThreeFixedSectionsAndTheLibraryRows)
{
    showView();
    const QAbstractItemModel *items = tree()->model();
    // Three top-level rows, each a section header that cannot be selected.
    ASSERT_EQ(items->rowCount(), 3);
    const QStringList sections{"라이브러리", "폴더", "태그"};
    for (int row = 0; row < 3; ++row) {
        const QModelIndex section = items->index(row, 0);
        EXPECT_EQ(section.data().toString(), sections.at(row));
        EXPECT_FALSE(section.flags() & Qt::ItemIsSelectable);
        EXPECT_TRUE(tree()->isExpanded(section));
        tree()->collapse(section);
        // Collapsing a section must leave it open.
        EXPECT_TRUE(tree()->isExpanded(section)) << "a section cannot be closed";
    }
    const QModelIndex library = items->index(0, 0);
    QStringList libraryTitles;
    for (int row = 0; row < items->rowCount(library); ++row)
        libraryTitles.append(items->index(row, 0, library).data().toString());
    // The library rows carry the same titles as the SidebarSelection cases.
    EXPECT_EQ(libraryTitles, (QStringList{"모든 메모", "최근 메모", "즐겨찾기", "휴지통"}));
    EXPECT_EQ(items->rowCount(items->index(1, 0)), 0);
    EXPECT_EQ(items->rowCount(items->index(2, 0)), 0);
    // With nothing clicked yet, the tree shows all as selected.
    EXPECT_EQ(selectedRow(), SidebarSelection::all());
}

TEST_F(SidebarViewTest, AFolderShowsItsBundledSymbolAndAnUnknownNameTheFolderSymbol)
{
    struct Case
    {
        const char *symbol;
        bool ownSymbol;
    };
    // Bundled symbol names get their own icon; the plain folder name, unknown names, a path-like
    // name and an empty name all fall back to the folder symbol.
    const Case cases[] = {{"archivebox", true},      {"book", true},          {"folder", false},
                          {"no.such.symbol", false}, {"../Icons/tag", false}, {"", false}};
    QList<Folder> stored;
    for (const Case &test : cases) {
        Folder folder;
        folder.name = QString::fromLatin1(test.symbol);
        folder.iconSystemName = QString::fromLatin1(test.symbol);
        folderRepository->insert(folder);
        stored.append(folder);
    }
    showView();
    const auto symbolOf = [this](const QModelIndex &index) {
        // QIcon cache keys serve as the identity of an icon, so two rows showing the same symbol
        // give equal keys.
        return index.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    // Row 2 is the folder named "folder", whose key stands for the folder symbol.
    const qint64 folderSymbol = symbolOf(rowOf(SidebarSelection::folder(stored.at(2).id)));
    for (qsizetype index = 0; index < stored.size(); ++index) {
        const QModelIndex row = rowOf(SidebarSelection::folder(stored.at(index).id));
        // Every row shows some icon, whether its own symbol or the fallback.
        EXPECT_FALSE(row.data(Qt::DecorationRole).value<QIcon>().isNull());
        EXPECT_EQ(symbolOf(row) != folderSymbol, cases[index].ownSymbol) << cases[index].symbol;
    }
}

TEST_F(SidebarViewTest, TheListAndTheModelShareOneSelectionThatNeverEmpties)
{
    // Names with an ampersand, markup and a placeholder pattern must be shown exactly as stored.
    const Folder folder = storedFolder(QStringLiteral("&Work <b>"));
    const Tag tag = tags.createTag(QStringLiteral("%1 tr"));
    showView();
    EXPECT_EQ(rowOf(SidebarSelection::folder(folder.id)).data().toString(), "&Work <b>");
    EXPECT_EQ(rowOf(SidebarSelection::tag(tag.id)).data().toString(), "%1 tr");

    const SidebarSelection clicks[] = {SidebarSelection::recent(),
                                       SidebarSelection::folder(folder.id),
                                       SidebarSelection::tag(tag.id), SidebarSelection::trash()};
    for (const SidebarSelection &selection : clicks) {
        click(rowOf(selection));
        EXPECT_EQ(model->selection(), selection);
    }
    // A ctrl-click on the selected row, a click on a section header and clearing the tree's
    // selection are each tried; none may leave the tree or the model without a selection.
    click(rowOf(SidebarSelection::trash()), Qt::ControlModifier);
    click(rows()->sectionIndex(SidebarItemModel::Section::folders));
    tree()->clearSelection();
    EXPECT_EQ(model->selection(), SidebarSelection::trash());
    EXPECT_EQ(selectedRow(), SidebarSelection::trash());

    // The link runs both ways: setting the model's selection moves the tree's selected row.
    model->setSelection(SidebarSelection::folder(folder.id));
    EXPECT_EQ(selectedRow(), SidebarSelection::folder(folder.id));
}

TEST_F(SidebarViewTest, FoldersNestWithoutLimitAndAReloadKeepsExpansionAndSelection)
{
    const Folder top = storedFolder(QStringLiteral("top"));
    const Folder middle = storedFolder(QStringLiteral("middle"), top.id);
    const Folder bottom = storedFolder(QStringLiteral("bottom"), middle.id);
    const Folder leaf = storedFolder(QStringLiteral("leaf"));
    showView();
    // Child folders start collapsed; leaf has no child rows; bottom sits under middle, two levels
    // deep.
    EXPECT_FALSE(tree()->isExpanded(rowOf(SidebarSelection::folder(top.id))));
    EXPECT_EQ(tree()->model()->rowCount(rowOf(SidebarSelection::folder(leaf.id))), 0);
    EXPECT_EQ(rowOf(SidebarSelection::folder(bottom.id)).parent(),
              rowOf(SidebarSelection::folder(middle.id)));

    tree()->expand(rowOf(SidebarSelection::folder(top.id)));
    tree()->expand(rowOf(SidebarSelection::folder(middle.id)));
    click(rowOf(SidebarSelection::folder(bottom.id)));
    folders.createFolder(QStringLiteral("new"), top.id);
    // A reload after adding a child under top must keep the rows that were expanded and the
    // selected row.
    finish(model->reload());

    EXPECT_TRUE(tree()->isExpanded(rowOf(SidebarSelection::folder(top.id))));
    EXPECT_TRUE(tree()->isExpanded(rowOf(SidebarSelection::folder(middle.id))));
    // top now holds middle and the new folder.
    EXPECT_EQ(tree()->model()->rowCount(rowOf(SidebarSelection::folder(top.id))), 2);
    EXPECT_EQ(selectedRow(), SidebarSelection::folder(bottom.id));
}

TEST_F(SidebarViewTest, ANoteDragHighlightsTheFolderUnderThePointerOnly)
{
    const Folder a = storedFolder(QStringLiteral("A"));
    const Folder b = storedFolder(QStringLiteral("B"));
    const Tag tag = tags.createTag(QStringLiteral("tag"));
    showView();
    const QModelIndex rowA = rowOf(SidebarSelection::folder(a.id));
    const QModelIndex rowB = rowOf(SidebarSelection::folder(b.id));
    const auto notes = notePayload(NoteDragPayload{{QUuid::createUuid()}}.encode());

    EXPECT_TRUE(dragEnter(notes.get(), centerOf(rowA)));
    EXPECT_TRUE(dragMove(notes.get(), centerOf(rowA)));
    // Only the folder under the pointer is highlighted; moving to B moves the highlight.
    EXPECT_TRUE(highlighted(rowA));
    EXPECT_FALSE(highlighted(rowB));
    EXPECT_TRUE(dragMove(notes.get(), centerOf(rowB)));
    EXPECT_FALSE(highlighted(rowA));
    EXPECT_TRUE(highlighted(rowB));
    const QColor background = rowB.data(Qt::BackgroundRole).value<QBrush>().color();
    // The highlight is a translucent fill with alpha near 0.18.
    EXPECT_NEAR(background.alphaF(), 0.18, 0.01);

    // Library rows and tag rows refuse the drag, and moving onto them clears B's highlight.
    for (const SidebarSelection &refused :
         {SidebarSelection::all(), SidebarSelection::trash(), SidebarSelection::tag(tag.id)}) {
        EXPECT_FALSE(dragMove(notes.get(), centerOf(rowOf(refused))));
        EXPECT_FALSE(highlighted(rowB));
    }
    EXPECT_TRUE(dragMove(notes.get(), centerOf(rowB)));
    // Leaving the list clears any highlight.
    send(QDragLeaveEvent());
    EXPECT_FALSE(highlighted(rowA));
    EXPECT_FALSE(highlighted(rowB));

    QMimeData text;
    text.setText(QStringLiteral("notes"));
    QMimeData urls;
    urls.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/note.txt"))});
    // Plain text and file URLs are refused at entry and on move, never highlight, and are never
    // dropped.
    for (const QMimeData *other : {&text, &urls}) {
        EXPECT_FALSE(dragEnter(other, centerOf(rowA)));
        EXPECT_FALSE(dragMove(other, centerOf(rowA)));
        EXPECT_FALSE(highlighted(rowA));
        EXPECT_FALSE(dragAndDrop(other, centerOf(rowA)));
    }
    // The wait lets any queued callback run before checking that none was made.
    QTest::qWait(20);
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(SidebarViewTest, ADropOnAFolderHandsTheIdsOnOnceAndLater)
{
    const Folder a = storedFolder(QStringLiteral("A"));
    const Folder b = storedFolder(QStringLiteral("B"));
    showView();
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // The payload lists first twice; the callback is expected to receive each id once.
    const auto notes = notePayload(NoteDragPayload{{first, second, first}}.encode());

    dragEnter(notes.get(), centerOf(rowOf(SidebarSelection::folder(a.id))));
    dragMove(notes.get(), centerOf(rowOf(SidebarSelection::folder(a.id))));
    // Moving from A to B before the drop makes B the target.
    dragMove(notes.get(), centerOf(rowOf(SidebarSelection::folder(b.id))));
    EXPECT_TRUE(dropOn(notes.get(), centerOf(rowOf(SidebarSelection::folder(b.id)))));
    // The callback is not run inside the drop event itself, and the highlight is gone by the time
    // the drop returns.
    EXPECT_TRUE(drops.isEmpty()) << "called inside the drop event";
    EXPECT_FALSE(highlighted(rowOf(SidebarSelection::folder(b.id))));
    ASSERT_TRUE(waitFor([&] { return !drops.isEmpty(); }));
    // After the first call arrives, a further wait catches any second call; exactly one is
    // expected.
    QTest::qWait(20);
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops.first().noteIDs, (QSet<QUuid>{first, second}));
    EXPECT_EQ(drops.first().folderID, b.id);
}

TEST_F(SidebarViewTest, ADropOfAHundredThousandNotesArrivesWhole)
{
    const Folder folder = storedFolder(QStringLiteral("folder"));
    showView();
    NoteDragPayload payload;
    // 100000 fresh ids, all of which must reach the callback.
    for (int index = 0; index < 100000; ++index)
        payload.noteIDs.append(QUuid::createUuid());
    const auto notes = notePayload(payload.encode());
    EXPECT_TRUE(dragAndDrop(notes.get(), centerOf(rowOf(SidebarSelection::folder(folder.id)))));
    ASSERT_TRUE(waitFor([&] { return !drops.isEmpty(); }));
    EXPECT_EQ(drops.first().noteIDs.size(), 100000);
}

TEST_F(SidebarViewTest, ADropWithoutReadableIdsOrOffAFolderIsRefusedAndCallsNothing)
{
    const Folder folder = storedFolder(QStringLiteral("folder"));
    const Tag tag = tags.createTag(QStringLiteral("tag"));
    showView();
    const QPoint onFolder = centerOf(rowOf(SidebarSelection::folder(folder.id)));
    // A payload whose only id does not parse.
    const auto unreadable = notePayload(R"({"noteIDs":["{not-an-id}"]})");
    const auto empty = notePayload(NoteDragPayload{}.encode());
    const auto notes = notePayload(NoteDragPayload{{QUuid::createUuid()}}.encode());

    EXPECT_FALSE(dragAndDrop(unreadable.get(), onFolder));
    EXPECT_FALSE(dragAndDrop(empty.get(), onFolder));
    // A readable payload is still refused over a tag row or a library row.
    EXPECT_FALSE(dragAndDrop(notes.get(), centerOf(rowOf(SidebarSelection::tag(tag.id)))));
    EXPECT_FALSE(dragAndDrop(notes.get(), centerOf(rowOf(SidebarSelection::all()))));
    EXPECT_FALSE(highlighted(rowOf(SidebarSelection::folder(folder.id))));
    QTest::qWait(30);
    // None of the four attempts may highlight the folder or reach the callback, even after a wait.
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(SidebarViewTest, ADroppedNoteMovesIntoTheFolderOfARealDatabase)
{
    const Folder folder = storedFolder(QStringLiteral("destination"));
    const Note note = notes.createNote(std::nullopt);
    // This callback moves each note through the notes use case, so the drop is checked against
    // stored data.
    onDrop = [this](const QSet<QUuid> &noteIDs, const QUuid &folderID) {
        for (const QUuid &id : noteIDs)
            notes.move(id, folderID);
    };
    showView();

    // Builds the drag data with NoteDragPayload::mimeData rather than notePayload.
    const std::unique_ptr<QMimeData> dragged(NoteDragPayload::mimeData({note.id}));
    EXPECT_TRUE(dragAndDrop(dragged.get(), centerOf(rowOf(SidebarSelection::folder(folder.id)))));
    // Waits until the stored note reports the folder as its own.
    ASSERT_TRUE(waitFor([&] { return notes.note(note.id)->folderID == folder.id; }));
}

TEST_F(SidebarViewTest, TheNewFolderPromptCreatesInsideTheFolderSelectedOnConfirm)
{
    const Folder parent = storedFolder(QStringLiteral("parent"));
    const Tag tag = tags.createTag(QStringLiteral("tag"));
    showView();

    chooseFromAddMenu(QStringLiteral("새 폴더"));
    // The folder is clicked while the prompt is open; the parent is read when the prompt is
    // confirmed, not when it opened.
    click(rowOf(SidebarSelection::folder(parent.id)));
    answerPrompt(QStringLiteral("inside"), QStringLiteral("만들기"));
    ASSERT_EQ(model->children(parent.id).size(), 1);
    EXPECT_EQ(model->children(parent.id).first().name, "inside");

    // A tag or library selection gives no folder, so each of these creates at the root.
    for (const SidebarSelection &selection :
         {SidebarSelection::tag(tag.id), SidebarSelection::favorites()}) {
        model->setSelection(selection);
        chooseFromAddMenu(QStringLiteral("새 폴더"));
        answerPrompt(QStringLiteral("at root"), QStringLiteral("만들기"));
    }
    QStringList roots;
    for (const Folder &folder : model->children(std::nullopt))
        roots.append(folder.name);
    // Two roots with the same name are allowed, and no error is raised.
    EXPECT_EQ(roots, (QStringList{"at root", "at root", "parent"}));
    EXPECT_FALSE(model->errorMessage().has_value());
}

TEST_F(SidebarViewTest, TheAddMenuAlwaysOpensAnEmptyPrompt)
{
    showView();
    auto *add = view->findChild<QToolButton *>("addButton");
    // The button's tooltip and accessible name are the same text.
    EXPECT_EQ(add->toolTip(), "새로 만들기");
    EXPECT_EQ(add->accessibleName(), "새로 만들기");
    QStringList items;
    for (const QAction *action : add->menu()->actions())
        items.append(action->text());
    EXPECT_EQ(items, (QStringList{"새 폴더", "새 태그"}));

    struct Case
    {
        const char *item;
        const char *placeholder;
    };
    for (const Case &test : {Case{"새 폴더", "폴더 이름"}, Case{"새 태그", "태그 이름"}}) {
        chooseFromAddMenu(QString::fromUtf8(test.item));
        SidebarNamePrompt *prompt = visibleChild<SidebarNamePrompt>();
        ASSERT_NE(prompt, nullptr);
        // The prompt's title is the menu item's text.
        EXPECT_EQ(prompt->windowTitle(), QString::fromUtf8(test.item));
        EXPECT_EQ(prompt->findChild<QLineEdit *>()->placeholderText(),
                  QString::fromUtf8(test.placeholder));
        answerPrompt(QStringLiteral("typed then cancelled"), QStringLiteral("취소"));
        QCoreApplication::processEvents();

        // Reopening after a cancel must show an empty field, not the text typed before.
        chooseFromAddMenu(QString::fromUtf8(test.item));
        prompt = visibleChild<SidebarNamePrompt>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->text().isEmpty());
        answerPrompt(QString(), QStringLiteral("취소"));
        QCoreApplication::processEvents();
    }
    QTest::qWait(20);
    // No prompt was confirmed, so nothing was created.
    EXPECT_TRUE(model->folders().isEmpty());
    EXPECT_TRUE(model->tags().isEmpty());
}

TEST_F(SidebarViewTest, RowMenusRenameTheRowTheyWereOpenedOnAndDeleteAtOnce)
{
    const Folder folder = storedFolder(QStringLiteral("folder"));
    const Folder other = storedFolder(QStringLiteral("other"));
    const Tag tag = tags.createTag(QStringLiteral("tag"));
    showView();
    // Library rows offer no menu.
    EXPECT_EQ(rowMenu(rowOf(SidebarSelection::all())), nullptr);

    QMenu *menu = rowMenu(rowOf(SidebarSelection::folder(folder.id)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(menu), (QStringList{"이름 변경", "삭제"}));
    choose(menu, QStringLiteral("이름 변경"));
    SidebarNamePrompt *prompt = visibleChild<SidebarNamePrompt>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), "폴더 이름 변경");
    EXPECT_EQ(prompt->text(), "folder");
    // Clicking another row while the prompt is open must not change which folder is renamed.
    click(rowOf(SidebarSelection::folder(other.id)));
    answerPrompt(QStringLiteral("renamed"), QStringLiteral("변경"));
    EXPECT_EQ(model->children(std::nullopt).first().name, "other");
    // Roots sort by name once the rename lands, so other comes before renamed.
    EXPECT_EQ(model->children(std::nullopt).last().name, "renamed");

    menu = rowMenu(rowOf(SidebarSelection::tag(tag.id)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(menu), (QStringList{"이름 변경", "삭제"}));
    choose(menu, QStringLiteral("이름 변경"));
    prompt = visibleChild<SidebarNamePrompt>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), "태그 이름 변경");
    EXPECT_EQ(prompt->text(), "tag");
    answerPrompt(QStringLiteral("  spaced  "), QStringLiteral("변경"));
    // The typed text reaches the model unchanged, blanks included.
    EXPECT_EQ(model->tags().first().name, "  spaced  ") << "passed as typed";

    // Delete acts at once, with no prompt to answer, so the test waits for the lists to change.
    choose(rowMenu(rowOf(SidebarSelection::tag(tag.id))), QStringLiteral("삭제"));
    choose(rowMenu(rowOf(SidebarSelection::folder(other.id))), QStringLiteral("삭제"));
    ASSERT_TRUE(waitFor([&] { return model->folders().size() == 1 && model->tags().isEmpty(); }));
    ASSERT_EQ(model->folders().size(), 1);
    EXPECT_EQ(model->folders().first().name, "renamed");
}

TEST_F(SidebarViewTest, EveryFailureRaisesTheErrorAlertWithTheMessageVerbatim)
{
    tags.createTag(QStringLiteral("taken"));
    showView();
    // Two attempts, so a second failure with the same message must raise the alert again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        chooseFromAddMenu(QStringLiteral("새 태그"));
        answerPrompt(QStringLiteral("taken"), QStringLiteral("만들기"));
        QMessageBox *alert = visibleChild<QMessageBox>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowTitle(), "오류");
        // The alert shows the model's message as plain text with a single button.
        EXPECT_EQ(alert->text(), *model->errorMessage());
        EXPECT_EQ(alert->textFormat(), Qt::PlainText);
        ASSERT_EQ(alert->buttons().size(), 1);
        EXPECT_EQ(alert->buttons().first()->text(), "확인");
        alert->buttons().first()->click();
        // Pressing the alert's button is what clears the model's error.
        EXPECT_FALSE(model->errorMessage().has_value());
        QCoreApplication::processEvents();
    }
}

TEST_F(SidebarViewTest, TheSyncButtonOpensTheSheetOnlyWhenOneCanBeMade)
{
    showView();
    // Without a sheet factory the view has no sync button.
    EXPECT_EQ(view->findChild<QToolButton *>("syncButton"), nullptr);

    int made = 0;
    showView([&made](QWidget *parent) {
        ++made;
        return new QDialog(parent);
    });
    auto *sync = view->findChild<QToolButton *>("syncButton");
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->toolTip(), "OneDrive 동기화…");
    EXPECT_EQ(sync->accessibleName(), "OneDrive 동기화");
    sync->click();
    QDialog *sheet = visibleChild<QDialog>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(made, 1);
    sheet->close();
    // Runs pending deferred deletions so the closed sheet is destroyed before the next click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sync->click();
    // A second click calls the factory again instead of reusing a sheet.
    EXPECT_EQ(made, 2);
}

// For a person to look at: nested folders, a selected tag and a drop highlight, light and dark.
TEST_F(SidebarViewTest, WritesScreenshotsOfTheColumn)
{
    const Folder projects = storedFolder(QStringLiteral("프로젝트"));
    const Folder mossleaf = storedFolder(QStringLiteral("모스리프 & 설계"), projects.id);
    storedFolder(QStringLiteral("회의록"), mossleaf.id);
    const Folder journal = storedFolder(QStringLiteral("일기"));
    Folder archive;
    archive.name = QStringLiteral("보관함");
    archive.iconSystemName = QStringLiteral("archivebox");
    folderRepository->insert(archive);
    tags.createTag(QStringLiteral("아이디어"));
    const Tag important = tags.createTag(QStringLiteral("중요"));
    // A sheet factory is passed so the sync button appears in the shots.
    showView([](QWidget *parent) { return new QDialog(parent); });
    tree()->expand(rowOf(SidebarSelection::folder(projects.id)));
    tree()->expand(rowOf(SidebarSelection::folder(mossleaf.id)));
    click(rowOf(SidebarSelection::tag(important.id)));
    const auto notes = notePayload(NoteDragPayload{{QUuid::createUuid()}}.encode());
    dragEnter(notes.get(), centerOf(rowOf(SidebarSelection::folder(journal.id))));
    // Leaves a note drag hovering over the journal folder, so its highlight is visible.
    dragMove(notes.get(), centerOf(rowOf(SidebarSelection::folder(journal.id))));

    const QPalette dark = darkScreenshotPalette();
    struct Shot
    {
        const char *file;
        QPalette palette;
    };
    for (const Shot &shot :
         {Shot{"sidebar-light.png", view->palette()}, Shot{"sidebar-dark.png", dark}}) {
        view->setPalette(shot.palette);
        // The move is sent again after each palette change, renewing the highlight before the
        // grab.
        dragMove(notes.get(), centerOf(rowOf(SidebarSelection::folder(journal.id))));
        QCoreApplication::processEvents();
        const QString path =
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(shot.file);
        EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
    }
    // Neither the drag nor the palette changes may move the selection off the clicked tag.
    EXPECT_EQ(selectedRow(), SidebarSelection::tag(important.id));
}

} // namespace
