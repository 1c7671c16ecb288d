/*
 * Drives the note list column through its widgets. A NoteListView sits over a NoteListViewModel
 * whose store records every call and answers one only when the test releases it. Search delays
 * pass only when the test advances the manual timer. Each test shows the view for a sidebar
 * selection and answers the pending notes load with chosen summaries. It then clicks, types,
 * presses keys, opens menus or changes the model, and checks the widgets found by object name
 * along with the calls the store recorded.
 */
#include "../FakeNoteListStore.h"

#include "Features/NoteList/NoteDragPayload.h"
#include "Features/NoteList/NoteListViewModel.h"
#include "Features/NoteList/Views/EmptyStateView.h"
#include "Features/NoteList/Views/NoteListView.h"
#include "Features/NoteList/Views/NoteRowDelegate.h"
#include "Features/NoteList/Views/NoteRowListView.h"

#include "QtPrinters.h"
#include "Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

using namespace std::chrono_literals;

// Five summaries: index 1 is the only favorite, index 3 the only diagram, and index 2 has an empty
// title and text. Index 4 has text that looks like markup.
QList<NoteSummary> sampleNotes()
{
    const QStringList titles{"회의록 & 메모", "장보기 목록", "", "여행 계획", "<b>태그</b>"};
    const QStringList texts{"다음 주 월요일까지 보고서 초안을 정리하고 팀에 공유하기. 예산 항목은 "
                            "재무팀 확인이 필요함.",
                            "우유, 달걀, 사과, 두부", "", "부산 2박 3일: 해운대, 감천마을",
                            "HTML처럼 보이는 글자도 그대로 보여야 함"};
    QList<NoteSummary> notes;
    for (int i = 0; i < titles.size(); ++i) {
        NoteSummary note;
        note.id = QUuid::createUuid();
        note.title = titles.at(i);
        Note whole;
        whole.plainText = texts.at(i);
        // Built through Note::previewText, so previews match what a full note yields.
        note.previewText = whole.previewText();
        // Each index is one hour older than the one before: index 4 is four hours before index 0.
        note.updatedAt = Date(1'709'615'220 - 3600.0 * i);
        note.isFavorite = i == 1;
        note.kind = i == 3 ? NoteKind::diagram : NoteKind::text;
        notes.append(note);
    }
    return notes;
}

// Types as an input method would: one committed character at a time.
void type(QLineEdit *field, const QString &text)
{
    // Each character is a separate insertion, so the view sees every partial query as it is typed.
    for (const QChar character : text)
        field->insert(QString(character));
}

class NoteListViewTest : public testing::Test
{
protected:
    // First, so it outlives the views made over its model.
    FakeBackedNoteList m_list;

    // A shown column over the notes, loaded as the selection's list.
    void show(const SidebarSelection &selection, const QList<NoteSummary> &notes,
              const QList<Folder> &folders = {}, const QList<Tag> &tags = {})
    {
        // Replacing an earlier view destroys it first; the new view starts a notes load for the
        // selection.
        view = std::make_unique<NoteListView>(model.get(), selection, std::nullopt, folders, tags);
        view->resize(320, 640);
        view->show();
        // The window must be exposed before visibility checks, clicks and key presses mean
        // anything.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        releaseLoad(notes);
    }

    void releaseLoad(const QList<NoteSummary> &notes)
    {
        // The latest recorded call must be the notes load; it is released with the given summaries
        // and an empty error string.
        ASSERT_EQ(store().calls.last().operation, QStringLiteral("notes"));
        store().release(store().calls.size() - 1,
                        StorageOutcome<QList<NoteSummary>>{notes, QString()});
    }

    template <typename T> T *child(const char *name) const
    {
        // A missing child records a failure that names it and returns null.
        T *found = view->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    NoteRowListView *noteList() const { return child<NoteRowListView>("noteList"); }
    NoteRowDelegate *delegate() const
    {
        // The cast gives null if the list uses another delegate type.
        return qobject_cast<NoteRowDelegate *>(noteList()->itemDelegate());
    }
    QStringList actionTexts(const QMenu *menu) const
    {
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts.append(action->text());
        return texts;
    }
    // Returns the first action whose text matches exactly, or records a failure and returns null.
    QAction *action(const QMenu *menu, const QString &text) const
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    FakeNoteListStore &store() { return *m_list.store; }
    ManualDebounceTimer &timer() { return *m_list.timer; }

    // An alias into m_list, so tests reach the model as model.
    std::unique_ptr<NoteListViewModel> &model = m_list.model;
    std::unique_ptr<NoteListView> view;
};

TEST_F(NoteListViewTest, ToolbarFollowsTheModeTable)
{
    show(SidebarSelection::all(), sampleNotes());
    auto *select = child<QToolButton>("selectButton");
    auto *newNote = child<QToolButton>("newNoteButton");
    auto *selectAll = child<QToolButton>("selectAllButton");
    auto *remove = child<QToolButton>("deleteButton");
    EXPECT_TRUE(select->isVisible());
    EXPECT_TRUE(select->isEnabled());
    EXPECT_TRUE(newNote->isEnabled());
    // The new-note button offers a text note and an SVG viewer.
    EXPECT_EQ(actionTexts(newNote->menu()), (QStringList{"새 메모", "새 SVG 뷰어"}));
    EXPECT_FALSE(selectAll->isVisible());

    select->click();
    EXPECT_TRUE(model->isSelecting());
    EXPECT_FALSE(select->isVisible());
    EXPECT_TRUE(child<QToolButton>("cancelButton")->isVisible());
    EXPECT_EQ(selectAll->text(), QStringLiteral("전체 선택"));
    EXPECT_EQ(remove->text(), QStringLiteral("삭제"));
    EXPECT_FALSE(remove->isEnabled());

    model->toggleChecked(model->notes().at(0).id);
    model->toggleChecked(model->notes().at(1).id);
    model->toggleChecked(model->notes().at(2).id);
    // The delete button counts the checked notes and stays disabled while none are checked.
    EXPECT_EQ(remove->text(), QStringLiteral("삭제 (3)"));
    EXPECT_TRUE(remove->isEnabled());
    selectAll->click();
    // Select all checks all five loaded notes and turns into deselect; a second click clears them.
    EXPECT_EQ(model->checkedNoteIDs().size(), 5);
    EXPECT_EQ(selectAll->text(), QStringLiteral("선택 해제"));
    selectAll->click();
    EXPECT_TRUE(model->checkedNoteIDs().isEmpty());

    // Typing leaves selection mode; searching disables it.
    model->toggleChecked(model->notes().at(0).id);
    auto *field = child<QLineEdit>("searchField");
    type(field, QStringLiteral("여행"));
    EXPECT_FALSE(model->isSelecting());
    EXPECT_TRUE(model->checkedNoteIDs().isEmpty());
    EXPECT_FALSE(select->isEnabled());
    EXPECT_EQ(child<QLabel>("listTitle")->text(), QStringLiteral("검색 결과"));
    field->clear();
    EXPECT_EQ(child<QLabel>("listTitle")->text(), QStringLiteral("모든 메모"));

    // Switching to the trash starts a new load, answered here with an empty list.
    view->setSelection(SidebarSelection::trash());
    releaseLoad({});
    EXPECT_FALSE(newNote->isEnabled());
    EXPECT_FALSE(select->isEnabled());
}

TEST_F(NoteListViewTest, BulkDeleteAsksWithTheModesTexts)
{
    // Each pass shows a fresh view in one mode, on the same model, and checks the texts that mode
    // uses.
    for (const bool trash : {false, true}) {
        show(trash ? SidebarSelection::trash() : SidebarSelection::all(), sampleNotes());
        model->toggleSelectionMode();
        model->toggleChecked(model->notes().at(0).id);
        model->toggleChecked(model->notes().at(1).id);
        EXPECT_EQ(child<QToolButton>("deleteButton")->text(),
                  trash ? QStringLiteral("완전히 삭제 (2)") : QStringLiteral("삭제 (2)"));
        child<QToolButton>("deleteButton")->click();
        auto *dialog = child<QMessageBox>("bulkDeleteConfirm");
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->text(), trash ? QStringLiteral("2개를 완전히 삭제할까요?")
                                        : QStringLiteral("2개를 휴지통으로 이동할까요?"));
        EXPECT_EQ(dialog->informativeText(),
                  trash ? QStringLiteral("완전히 삭제하면 되돌릴 수 없습니다. 이 메모에만 붙어 "
                                         "있던 태그도 함께 정리됩니다.")
                        : QString());
        auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->text(),
                  trash ? QStringLiteral("완전히 삭제") : QStringLiteral("휴지통으로 이동"));
        EXPECT_EQ(dialog->buttonRole(confirm), QMessageBox::DestructiveRole);
        // Confirming sends both checked IDs to the store, as a permanent delete in the trash and a
        // trash move elsewhere.
        confirm->click();
        EXPECT_EQ(store().calls.last().operation,
                  trash ? QStringLiteral("delete") : QStringLiteral("trash"));
        EXPECT_EQ(store().calls.last().ids.size(), 2);
        // A default outcome has no failed IDs, so both notes leave the list (five minus two leaves
        // three) and selection mode ends.
        store().release(store().calls.size() - 1, NoteBatchOutcome());
        EXPECT_FALSE(model->isSelecting());
        EXPECT_EQ(model->notes().size(), 3);
        // Drops the view and its dialog before the next mode is shown.
        view.reset();
    }
}

TEST_F(NoteListViewTest, ArrowKeysMoveWithinTheShownList)
{
    show(SidebarSelection::all(), sampleNotes());
    const QList<NoteSummary> &notes = model->notes();
    noteList()->setFocus();
    model->setSelectedNoteID(notes.at(0).id);
    // Up from the first row stays put, and two Downs move from row 0 to row 2.
    QTest::keyClick(noteList(), Qt::Key_Up);
    EXPECT_EQ(model->selectedNoteID(), notes.at(0).id);
    QTest::keyClick(noteList(), Qt::Key_Down);
    QTest::keyClick(noteList(), Qt::Key_Down);
    EXPECT_EQ(model->selectedNoteID(), notes.at(2).id);
    model->setSelectedNoteID(notes.at(4).id);
    // Down from the last row stays on it.
    QTest::keyClick(noteList(), Qt::Key_Down);
    EXPECT_EQ(model->selectedNoteID(), notes.at(4).id);
    model->setSelectedNoteID(QUuid::createUuid());
    // With a selected ID that is not in the list, Up lands on the first row.
    QTest::keyClick(noteList(), Qt::Key_Up);
    EXPECT_EQ(model->selectedNoteID(), notes.at(0).id);

    model->toggleSelectionMode();
    // moveSelection refuses in selection mode and when the list is empty.
    EXPECT_FALSE(view->moveSelection(1, {notes.at(0).id, notes.at(1).id}));
    model->toggleSelectionMode();
    EXPECT_FALSE(view->moveSelection(1, {}));

    // A click selects outside selection mode and checks inside it.
    const QRect second = noteList()->visualRect(noteList()->model()->index(1, 0));
    QTest::mouseClick(noteList()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(model->selectedNoteID(), notes.at(1).id);
    model->toggleSelectionMode();
    const QRect third = noteList()->visualRect(noteList()->model()->index(2, 0));
    QTest::mouseClick(noteList()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(model->checkedNoteIDs(), QSet<QUuid>{notes.at(2).id});
    // The click checks row 2 and leaves the selection on row 1.
    EXPECT_EQ(model->selectedNoteID(), notes.at(1).id);
}

TEST_F(NoteListViewTest, RowMenusDependOnTheModeAndTheNote)
{
    QList<NoteSummary> notes = sampleNotes();
    show(SidebarSelection::all(), notes);
    std::unique_ptr<QMenu> menu(view->contextMenu(notes.at(1), view.get()));
    // Index 1 is the favorite, so its menu offers to remove it from favorites.
    EXPECT_EQ(actionTexts(menu.get()), (QStringList{"즐겨찾기 해제", "휴지통으로 이동"}));
    menu.reset(view->contextMenu(notes.at(0), view.get()));
    EXPECT_EQ(actionTexts(menu.get()), (QStringList{"즐겨찾기 추가", "휴지통으로 이동"}));
    // Triggering the trash entry sends just that note's ID to the store.
    action(menu.get(), QStringLiteral("휴지통으로 이동"))->trigger();
    EXPECT_EQ(store().calls.last().operation, QStringLiteral("trash"));
    EXPECT_EQ(store().calls.last().ids, QList<QUuid>{notes.at(0).id});

    model->toggleSelectionMode();
    // No row menu is given in selection mode.
    EXPECT_EQ(view->contextMenu(notes.at(0), view.get()), nullptr);
    model->toggleSelectionMode();

    view->setSelection(SidebarSelection::trash());
    releaseLoad(notes);
    menu.reset(view->contextMenu(notes.at(2), view.get()));
    // Rows in the trash offer restore and immediate deletion in place of the favorite and trash
    // entries.
    EXPECT_EQ(actionTexts(menu.get()), (QStringList{"복원", "지금 완전히 삭제"}));
    action(menu.get(), QStringLiteral("지금 완전히 삭제"))->trigger();
    EXPECT_EQ(store().calls.last().operation, QStringLiteral("delete"));
}

TEST_F(NoteListViewTest, DragsCarryTheCheckedSetOnlyFromACheckedRow)
{
    const QList<NoteSummary> notes = sampleNotes();
    show(SidebarSelection::all(), notes);
    // Dragging a row carries the whole checked set only when that row is checked; otherwise only
    // the row's own note.
    EXPECT_EQ(view->dragNoteIDs(notes.at(0)), QList<QUuid>{notes.at(0).id});
    model->toggleSelectionMode();
    model->toggleChecked(notes.at(0).id);
    EXPECT_EQ(view->dragNoteIDs(notes.at(0)), QList<QUuid>{notes.at(0).id});
    model->toggleChecked(notes.at(1).id);
    model->toggleChecked(notes.at(2).id);
    const QList<QUuid> dragged = view->dragNoteIDs(notes.at(1));
    // Compared as sets, because the order of dragged IDs is not checked.
    EXPECT_EQ(QSet<QUuid>(dragged.cbegin(), dragged.cend()),
              (QSet<QUuid>{notes.at(0).id, notes.at(1).id, notes.at(2).id}));
    EXPECT_EQ(view->dragNoteIDs(notes.at(3)), QList<QUuid>{notes.at(3).id});
    // Row 1 is checked, so its MIME data decodes to all three checked IDs.
    std::unique_ptr<QMimeData> data(noteList()->dragData(noteList()->model()->index(1, 0)));
    const auto payload = NoteDragPayload::decode(data->data(NoteDragPayload::mimeType()));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->noteIDs.size(), 3);
}

TEST_F(NoteListViewTest, FilterMenuWritesOneFieldPerItem)
{
    const Tag work{QUuid::createUuid(), QStringLiteral("R&D")};
    show(SidebarSelection::all(), sampleNotes(), {}, {work});
    const QTimeZone seoul("Asia/Seoul");
    // The injected clock reads 00:30, so today and seven days back fall on different dates.
    view->setClock([seoul] { return QDateTime(QDate(2024, 3, 10), QTime(0, 30), seoul); });
    QMenu *menu = view->filterMenu();
    auto *button = child<QToolButton>("filterButton");
    EXPECT_EQ(button->accessibleName(), QStringLiteral("검색 필터"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("검색 필터"));
    ASSERT_EQ(actionTexts(menu), (QStringList{"즐겨찾기만", "태그", "수정일"}));

    action(menu, QStringLiteral("즐겨찾기만"))->trigger();
    EXPECT_TRUE(model->searchFilters().favoritesOnly);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("검색 필터 적용됨"));

    QMenu *tags = action(menu, QStringLiteral("태그"))->menu();
    // The ampersand is doubled in action text because Qt reads a single one as a shortcut marker.
    EXPECT_EQ(actionTexts(tags), (QStringList{"전체", "R&&D"}));
    action(tags, QStringLiteral("R&&D"))->trigger();
    EXPECT_EQ(model->searchFilters().tagID, work.id);

    QMenu *dates = action(menu, QStringLiteral("수정일"))->menu();
    EXPECT_EQ(actionTexts(dates), (QStringList{"전체", "오늘", "최근 7일", "최근 30일"}));
    action(dates, QStringLiteral("오늘"))->trigger();
    // Today starts at local midnight of the clock's date, not at the current time.
    EXPECT_EQ(model->searchFilters().updatedAfter,
              Date::fromDateTime(QDateTime(QDate(2024, 3, 10), QTime(0, 0), seoul)));
    action(dates, QStringLiteral("최근 7일"))->trigger();
    EXPECT_EQ(model->searchFilters().updatedAfter,
              Date::fromDateTime(QDateTime(QDate(2024, 3, 3), QTime(0, 30), seoul)));
    action(dates, QStringLiteral("전체"))->trigger();
    action(tags, QStringLiteral("전체"))->trigger();
    EXPECT_EQ(model->searchFilters().updatedAfter, std::nullopt);
    EXPECT_EQ(model->searchFilters().tagID, std::nullopt);
    // Clearing dates and tags leaves the favorites switch as it was.
    EXPECT_TRUE(model->searchFilters().favoritesOnly);

    // Filters rerun a typed query after the delay, and never a blank one.
    EXPECT_EQ(store().count(QStringLiteral("search")), 0);
    model->setSearchQuery(QStringLiteral("보고서"));
    // The debounced search runs once the 200 ms delay has passed.
    timer().advance(200ms);
    EXPECT_EQ(store().count(QStringLiteral("search")), 1);
    action(menu, QStringLiteral("즐겨찾기만"))->trigger();
    timer().advance(200ms);
    EXPECT_EQ(store().count(QStringLiteral("search")), 2);
    // The second trigger turns favorites off, and the rerun carries the new filters.
    EXPECT_FALSE(store().calls.last().filters.favoritesOnly);
}

TEST_F(NoteListViewTest, TrashRowsCountDownOnTheInjectedClockAcrossAClockChange)
{
    const QTimeZone berlin("Europe/Berlin");
    QList<NoteSummary> notes = sampleNotes();
    notes[0].deletedAt = Date::fromDateTime(QDateTime(QDate(2024, 3, 15), QTime(12, 0), berlin));
    notes[1].deletedAt.reset();
    show(SidebarSelection::trash(), notes);
    view->setClock([berlin] { return QDateTime(QDate(2024, 3, 30), QTime(12, 0), berlin); });
    const QModelIndex first = noteList()->model()->index(0, 0);
    // Fifteen days left, matching the daylight saving case in the countdown tests.
    EXPECT_TRUE(delegate()->dateLine(first).endsWith(QStringLiteral(" · 15일 후 자동 삭제")));
    // A row with no deletion time shows no countdown suffix.
    EXPECT_FALSE(delegate()->dateLine(noteList()->model()->index(1, 0)).contains(u'·'));

    view->setSelection(SidebarSelection::all());
    releaseLoad(notes);
    // Outside the trash no countdown is shown, even for a note with a deletion time.
    EXPECT_FALSE(delegate()->dateLine(first).contains(u'·'));
}

TEST_F(NoteListViewTest, EmptyListsShowTheirPlaceholders)
{
    show(SidebarSelection::trash(), {});
    auto *emptyNotes = child<EmptyStateView>("emptyNotes");
    EXPECT_TRUE(emptyNotes->isVisible());
    EXPECT_EQ(emptyNotes->title(), QStringLiteral("휴지통이 비어 있습니다"));
    EXPECT_EQ(emptyNotes->symbol(), QStringLiteral("trash"));

    view->setSelection(SidebarSelection::favorites());
    releaseLoad({});
    EXPECT_EQ(emptyNotes->title(), QStringLiteral("메모가 없습니다"));
    EXPECT_EQ(emptyNotes->symbol(), QStringLiteral("note.text"));

    type(child<QLineEdit>("searchField"), QStringLiteral("없는 말"));
    // The notes placeholder hides as soon as a query is typed, before any result comes back.
    EXPECT_FALSE(emptyNotes->isVisible());
    timer().advance(200ms);
    // The search is answered with no hits, so the search placeholder shows the quoted query.
    store().release(store().calls.size() - 1,
                    StorageOutcome<QList<SearchHit>>{QList<SearchHit>(), QString()});
    auto *emptySearch = child<EmptyStateView>("emptySearch");
    EXPECT_TRUE(emptySearch->isVisible());
    EXPECT_EQ(emptySearch->title(), QStringLiteral("“없는 말”에 대한 결과 없음"));
    EXPECT_EQ(emptySearch->description(), QStringLiteral("다른 검색어를 입력해 보세요."));
}

TEST_F(NoteListViewTest, TitlesNameTheFolderOrTagOrFallBack)
{
    const Folder folder{QUuid::createUuid(), std::nullopt, QStringLiteral("A & B")};
    show(SidebarSelection::folder(folder.id), {}, {folder});
    EXPECT_EQ(view->listTitle(), QStringLiteral("A & B"));
    // The title is plain text, so characters such as & are shown as written.
    EXPECT_EQ(child<QLabel>("listTitle")->textFormat(), Qt::PlainText);
    view->setSelection(SidebarSelection::folder(QUuid::createUuid()));
    // A folder ID not in the given list falls back to the generic folder title, and an unknown tag
    // does the same.
    EXPECT_EQ(view->listTitle(), SidebarSelection::folder(QUuid()).title());
    view->setSelection(SidebarSelection::tag(QUuid::createUuid()));
    EXPECT_EQ(view->listTitle(), SidebarSelection::tag(QUuid()).title());
}

TEST_F(NoteListViewTest, DismissingTheErrorAlertClearsTheMessage)
{
    show(SidebarSelection::all(), sampleNotes());
    model->setErrorMessage(QStringLiteral("<b>디스크</b> & 오류"));
    auto *alert = child<QMessageBox>("errorAlert");
    ASSERT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("오류"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("<b>디스크</b> & 오류"));
    // Plain text format shows the markup-like message verbatim.
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), QStringLiteral("확인"));
    alert->buttons().first()->click();
    // The single confirm button clears the model's error as it closes the alert.
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_FALSE(alert->isVisible());
}

// Pictures of the column for a person to look at, in light and dark.
TEST_F(NoteListViewTest, WritesScreenshotsOfEachMode)
{
    // The folder comes from a build-time definition and is created if missing.
    const QString folder = QStringLiteral(MOSSLEAF_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    // The current default locale is kept so it can be restored once the Korean screenshots are
    // done.
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    const QPalette light = QApplication::palette();
    const QPalette dark = darkScreenshotPalette();

    QList<NoteSummary> notes = sampleNotes();
    // Each note gets a deletion time a minute after its update, so trash rows show a countdown.
    for (NoteSummary &note : notes)
        note.deletedAt = note.updatedAt.addingSeconds(60);
    // The clock is three days after the newest note's update.
    const QDateTime now = notes.first().updatedAt.addingSeconds(3 * 86400).toDateTime();
    for (const auto &[name, palette] : {std::pair{"light", light}, std::pair{"dark", dark}}) {
        QApplication::setPalette(palette);
        show(SidebarSelection::all(), notes);
        view->setClock([now] { return now; });
        const auto grab = [&](const char *mode) {
            // Layout requests climb one parent per pass.
            for (int pass = 0; pass < 5; ++pass)
                QApplication::processEvents();
            const QString path =
                folder +
                QStringLiteral("/notelist-%1-%2.png").arg(QLatin1String(mode), QLatin1String(name));
            EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
        };
        model->setSelectedNoteID(notes.at(1).id);
        grab("browse");

        model->toggleSelectionMode();
        model->toggleChecked(notes.at(0).id);
        model->toggleChecked(notes.at(2).id);
        grab("selection");
        model->toggleSelectionMode();

        child<QLineEdit>("searchField")->setText(QStringLiteral("보고서"));
        timer().advance(200ms);
        // Releases the pending search with one hit for note 0.
        store().release(
            store().calls.size() - 1,
            StorageOutcome<QList<SearchHit>>{
                QList<SearchHit>{{notes.at(0).id, notes.at(0).title,
                                  QStringLiteral("다음 주 월요일까지 보고서 초안을 정리하고 팀에 "
                                                 "공유하기. 예산 항목은 재무팀 확인이 필요함."),
                                  notes.at(0).updatedAt}},
                QString()});
        grab("search");
        child<QLineEdit>("searchField")->clear();

        view->setSelection(SidebarSelection::trash());
        releaseLoad(notes);
        grab("trash");
        view.reset();
    }
    // Palette and locale are application-wide, so both are put back for later tests.
    QApplication::setPalette(light);
    QLocale::setDefault(locale);
}

} // namespace
