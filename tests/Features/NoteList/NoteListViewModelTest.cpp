/*
 * These tests drive NoteListViewModel through FakeBackedNoteList, where every storage request
 * waits until the test releases it and the search debounce moves only on timer().advance. Each
 * test calls a model method and reads store().calls to see what was requested. It then releases a
 * chosen call with a success or failure outcome and checks the list, selection, selection mode,
 * checked ids, error message and filter. Releasing calls out of order checks that only the newest
 * load or search publishes. A parameterised suite runs trash, delete and move batches with none,
 * some or all of their notes failing.
 */
#include "FakeNoteListStore.h"

#include "Features/NoteList/NoteListViewModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

using namespace std::chrono_literals;
using NotesOutcome = StorageOutcome<QList<NoteSummary>>;
using HitsOutcome = StorageOutcome<QList<SearchHit>>;

// Each summary gets a fresh random id, so two calls to summaries never share notes.
NoteSummary summary(const QString &title, std::optional<QUuid> folderID = std::nullopt)
{
    NoteSummary note;
    note.id = QUuid::createUuid();
    note.title = title;
    note.folderID = folderID;
    return note;
}

QList<NoteSummary> summaries(int count)
{
    QList<NoteSummary> notes;
    for (int i = 0; i < count; ++i)
        notes.append(summary(QStringLiteral("메모 %1").arg(i)));
    return notes;
}

QList<QUuid> idsOf(const QList<NoteSummary> &notes)
{
    QList<QUuid> ids;
    for (const NoteSummary &note : notes)
        ids.append(note.id);
    return ids;
}

// Every field except the id is fixed, so hit(a) built twice compares equal when result lists are
// checked.
SearchHit hit(const QUuid &id)
{
    return {id, QStringLiteral("제목"), QStringLiteral("본문"), Date(0)};
}

// A success outcome: the value with an empty error part.
NotesOutcome listed(const QList<NoteSummary> &notes)
{
    return {notes, {}};
}

// A failure outcome: no value, only the message; T must match the value type of the call being
// released.
template <typename T> StorageOutcome<T> failed(const QString &message)
{
    return {std::nullopt, message};
}

class NoteListViewModelTest : public testing::Test
{
protected:
    // First, so it outlives the views made over its model.
    FakeBackedNoteList m_list;

    FakeNoteListStore &store() { return *m_list.store; }
    ManualDebounceTimer &timer() { return *m_list.timer; }

    // Loads the notes as the list of `filter`.
    void loadList(const QList<NoteSummary> &notes,
                  const NoteListFilter &filter = NoteListFilter::all())
    {
        // The load's request is the newest recorded call, so releasing index size() - 1 answers
        // exactly that request.
        model->load(filter);
        store().release(store().calls.size() - 1, listed(notes));
    }

    void typeQuery(const QString &query)
    {
        // Sets the text and starts the debounce; no search reaches the store until the timer is
        // advanced past the delay.
        model->setSearchQuery(query);
        model->runSearch();
    }

    std::unique_ptr<NoteListViewModel> &model = m_list.model;
};

TEST_F(NoteListViewModelTest, LoadKeepsAListedSelectionOtherwiseSelectsTheFirstNote)
{
    const QList<NoteSummary> first = summaries(3);
    loadList(first);
    EXPECT_EQ(model->notes(), first);
    EXPECT_EQ(model->selectedNoteID(), first.at(0).id);

    // notes[2] is in the favourites list, so that load keeps it selected; the trash list below
    // does not contain it, so its first note takes over.
    model->setSelectedNoteID(first.at(2).id);
    loadList({first.at(1), first.at(2)}, NoteListFilter::favorites());
    EXPECT_EQ(model->selectedNoteID(), first.at(2).id);

    const QList<NoteSummary> other = summaries(2);
    loadList(other, NoteListFilter::trash());
    EXPECT_EQ(model->selectedNoteID(), other.at(0).id);

    // An empty result clears the selection but still records the filter.
    loadList({}, NoteListFilter::recent());
    EXPECT_TRUE(model->notes().isEmpty());
    EXPECT_EQ(model->selectedNoteID(), std::nullopt);
    EXPECT_EQ(model->currentFilter(), NoteListFilter::recent());
}

TEST_F(NoteListViewModelTest, EveryLoadEndsSelectionModeAlsoAFailedOne)
{
    const QList<NoteSummary> notes = summaries(2);
    loadList(notes);
    // Both a successful and a failed load must end selection mode and clear the checks.
    for (const bool succeeds : {true, false}) {
        model->toggleSelectionMode();
        model->toggleChecked(notes.at(0).id);
        model->load(NoteListFilter::favorites());
        if (succeeds)
            store().release(store().calls.size() - 1, listed(notes));
        else
            store().release(store().calls.size() - 1, failed<QList<NoteSummary>>("읽기 실패"));
        EXPECT_FALSE(model->isSelecting());
        EXPECT_TRUE(model->checkedNoteIDs().isEmpty());
    }
    // The failed load kept the list and selection and took the new filter.
    EXPECT_EQ(model->notes(), notes);
    EXPECT_EQ(model->selectedNoteID(), notes.at(0).id);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("읽기 실패"));
    EXPECT_EQ(model->currentFilter(), NoteListFilter::favorites());

    // A later success leaves the message for the user to dismiss.
    loadList(notes);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("읽기 실패"));
}

TEST_F(NoteListViewModelTest, OnlyTheNewestOfOverlappingLoadsPublishes)
{
    const QList<NoteSummary> live = summaries(3);
    const QList<NoteSummary> trashed = summaries(2);
    for (const bool olderFails : {false, true}) {
        model->load(NoteListFilter::all());
        const qsizetype older = store().calls.size() - 1;
        // Two loads are in flight. The newer one is released first, then the older one, which must
        // be ignored whether it succeeds or fails.
        model->load(NoteListFilter::trash());
        const qsizetype newer = store().calls.size() - 1;
        // Selection mode is entered after both loads have started; the newer result still ends it.
        model->toggleSelectionMode();

        store().release(newer, listed(trashed));
        EXPECT_EQ(model->notes(), trashed);
        EXPECT_FALSE(model->isSelecting());

        // Re-entered with one check, so it is visible that the stale release leaves the mode and
        // checks untouched.
        model->toggleSelectionMode();
        model->toggleChecked(trashed.at(0).id);
        if (olderFails)
            store().release(older, failed<QList<NoteSummary>>("늦은 실패"));
        else
            store().release(older, listed(live));
        // The trash stays the trash: the overtaken load changes nothing at all.
        EXPECT_EQ(model->notes(), trashed);
        EXPECT_EQ(model->selectedNoteID(), trashed.at(0).id);
        EXPECT_EQ(model->errorMessage(), std::nullopt);
        EXPECT_TRUE(model->isSelecting());
        EXPECT_EQ(model->checkedNoteIDs(), QSet<QUuid>{trashed.at(0).id});
        EXPECT_EQ(model->currentFilter(), NoteListFilter::trash());
        // Leaves selection mode so the next round starts outside it.
        model->toggleSelectionMode();
    }
}

TEST_F(NoteListViewModelTest, CreatedNotesGoFirstAndAreSelected)
{
    const QList<NoteSummary> notes = summaries(2);
    loadList(notes, NoteListFilter::trash());
    const QUuid folder = QUuid::createUuid();

    // Even under the trash filter the created note is placed first and selected. The returned
    // future carries the new id, or nullopt on failure.
    QFuture<std::optional<QUuid>> created = model->createSVGViewerNote(folder);
    ASSERT_EQ(store().calls.last().operation, QStringLiteral("createDiagram"));
    EXPECT_EQ(store().calls.last().folderID, folder);
    NoteSummary diagram = summary(QString(), folder);
    diagram.kind = NoteKind::diagram;
    store().release(store().calls.size() - 1, StorageOutcome<NoteSummary>{diagram, {}});
    EXPECT_EQ(created.result(), diagram.id);
    EXPECT_EQ(model->notes().first(), diagram);
    EXPECT_EQ(model->selectedNoteID(), diagram.id);

    // A failed create leaves the three rows and the selection as they were, reports the store's
    // message and yields nullopt.
    QFuture<std::optional<QUuid>> failing = model->createNote(std::nullopt);
    store().release(store().calls.size() - 1, failed<NoteSummary>("저장 실패"));
    EXPECT_EQ(failing.result(), std::nullopt);
    EXPECT_EQ(model->notes().size(), 3);
    EXPECT_EQ(model->selectedNoteID(), diagram.id);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("저장 실패"));
}

TEST_F(NoteListViewModelTest, CheckMarksReachAssistiveToolsOnlyInSelectionMode)
{
    const QList<NoteSummary> notes = summaries(2);
    loadList(notes);
    const auto accessibleText = [&](int row) {
        // Reads a row's accessibility text. Outside selection mode it is just the display title;
        // inside, a suffix for the row's check state is appended.
        return model->notesModel()->index(row).data(Qt::AccessibleTextRole).toString();
    };
    EXPECT_EQ(accessibleText(0), notes.at(0).displayTitle());
    model->toggleSelectionMode();
    model->toggleChecked(notes.at(1).id);
    EXPECT_EQ(accessibleText(0), notes.at(0).displayTitle() + QStringLiteral(", 선택 안 됨"));
    EXPECT_EQ(accessibleText(1), notes.at(1).displayTitle() + QStringLiteral(", 선택됨"));
    model->toggleSelectionMode();
    EXPECT_EQ(accessibleText(1), notes.at(1).displayTitle());
}

TEST_F(NoteListViewModelTest, ReplaceNoteChangesOneRowInPlace)
{
    const QList<NoteSummary> notes = summaries(3);
    loadList(notes);
    // The spies show that replaceNote updates a single row through dataChanged and never resets
    // the model.
    QSignalSpy resets(model->notesModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(model->notesModel(), &QAbstractItemModel::dataChanged);

    Note saved;
    saved.id = notes.at(2).id;
    saved.title = QStringLiteral("새 제목");
    saved.plainText = QStringLiteral("첫 줄\n둘째 줄");
    saved.updatedAt = Date(4'000'000'000);
    model->replaceNote(saved);
    EXPECT_EQ(model->notes().at(2), NoteSummary::of(saved));
    // The preview turns the line break into a space, so two lines become one preview line.
    EXPECT_EQ(model->notes().at(2).previewText, QStringLiteral("첫 줄 둘째 줄"));
    EXPECT_EQ(changes.size(), 1);

    const QModelIndex row = model->notesModel()->index(2);
    EXPECT_EQ(row.data().toString(), QStringLiteral("새 제목"));
    EXPECT_EQ(row.data(NoteSummaryListModel::PreviewRole).toString(),
              QStringLiteral("첫 줄 둘째 줄"));
    // Same row, now a diagram with an empty title, so the accessibility text is built from the
    // kind and an empty-title label instead of the title.
    saved.kind = NoteKind::diagram;
    saved.title.clear();
    model->replaceNote(saved);
    EXPECT_EQ(row.data(Qt::AccessibleTextRole).toString(), QStringLiteral("SVG 뷰어, 제목 없음"));

    // A default Note matches no listed id, so replacing it adds no row, causes no reset and leaves
    // the selection unchanged.
    Note unlisted;
    model->replaceNote(unlisted);
    EXPECT_EQ(model->notes().size(), 3);
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(model->selectedNoteID(), notes.at(0).id);
}

TEST_F(NoteListViewModelTest, FavouriteFlipsTheListedCopyOnlyOnSuccess)
{
    QList<NoteSummary> notes = summaries(2);
    notes[1].isFavorite = true;
    loadList(notes, NoteListFilter::favorites());

    // notes[1] is a favourite, so toggling requests an unfavorite. Under the favourites filter the
    // note stays listed, and only its flag flips once the store succeeds.
    model->toggleFavorite(notes.at(1));
    EXPECT_EQ(store().calls.last().operation, QStringLiteral("unfavorite"));
    store().release(store().calls.size() - 1, StorageOutcome<std::monostate>{std::monostate(), {}});
    EXPECT_FALSE(model->notes().at(1).isFavorite);

    // A failed favorite leaves the flag false and shows the store's message.
    model->toggleFavorite(notes.at(0));
    store().release(store().calls.size() - 1, failed<std::monostate>("별표 실패"));
    EXPECT_FALSE(model->notes().at(0).isFavorite);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("별표 실패"));
}

// One set operation, with none, some or all of its notes failing in storage.
struct BatchCase
{
    const char *name;
    QString operation;
    // How many of the three acted-on notes the store reports as failed, taken from the front of
    // the order the store received.
    int failing;
    // The operation's wording expected in the error text.
    QString message;
};

// Runs the fixture once for each BatchCase listed below.
class NoteListBatchTest : public NoteListViewModelTest,
                          public testing::WithParamInterface<BatchCase>
{
};

TEST_P(NoteListBatchTest, FailedNotesStayListedAndCheckedAndAreCounted)
{
    const BatchCase &batch = GetParam();
    const QUuid folder = QUuid::createUuid();
    QList<NoteSummary> notes;
    for (int i = 0; i < 4; ++i)
        notes.append(summary(QStringLiteral("메모 %1").arg(i), folder));
    loadList(notes, NoteListFilter::folder(folder));
    // notes[1] is selected and among the acted-on notes, so it stays selected only if its action
    // fails.
    model->setSelectedNoteID(notes.at(1).id);
    const QSet<QUuid> acted{notes.at(0).id, notes.at(1).id, notes.at(2).id};

    // Moves act on the given ids directly, while trash and delete act on the notes checked in
    // selection mode.
    if (batch.operation == QStringLiteral("move")) {
        model->moveNotes(acted, QUuid::createUuid());
    } else {
        model->toggleSelectionMode();
        for (const QUuid &id : acted)
            model->toggleChecked(id);
        model->deleteCheckedNotes(batch.operation == QStringLiteral("delete"));
    }
    ASSERT_EQ(store().calls.last().operation, batch.operation);
    // The store may receive the ids in any order, so failures are chosen from that order rather
    // than from notes.
    const QList<QUuid> order = store().calls.last().ids;
    ASSERT_EQ(QSet<QUuid>(order.cbegin(), order.cend()), acted);

    NoteBatchOutcome outcome;
    // For example, failing 2 marks the first two ids the store received as failed, with one error
    // message for the batch.
    for (int i = 0; i < batch.failing; ++i)
        outcome.failedIDs.insert(order.at(i));
    if (batch.failing > 0)
        outcome.lastErrorMessage = QStringLiteral("디스크 오류");
    store().release(store().calls.size() - 1, outcome);

    // Expected list: every note not acted on plus each acted-on note that failed, in the original
    // order. For TrashSome that is one failed note and notes[3].
    QList<QUuid> expected;
    for (const NoteSummary &note : notes) {
        if (!acted.contains(note.id) || outcome.failedIDs.contains(note.id))
            expected.append(note.id);
    }
    EXPECT_EQ(idsOf(model->notes()), expected);
    // A failed note keeps its folder; nothing pretends it moved.
    for (const NoteSummary &note : model->notes())
        EXPECT_EQ(note.folderID, folder);
    const bool selectedStays = outcome.failedIDs.contains(notes.at(1).id);
    // If the selected note is gone, the selection falls to the first note still listed.
    EXPECT_EQ(model->selectedNoteID(), selectedStays ? notes.at(1).id : expected.first());

    if (batch.failing == 0) {
        EXPECT_EQ(model->errorMessage(), std::nullopt);
    } else {
        // The message gives the failure count and the operation wording, followed by the store's
        // last error message.
        EXPECT_EQ(model->errorMessage(), QStringLiteral("%1개 메모를 %2 못했습니다: 디스크 오류")
                                             .arg(batch.failing)
                                             .arg(batch.message));
    }
    // After trash or delete, selection mode stays on only if something failed, and exactly the
    // failed notes remain checked.
    if (batch.operation != QStringLiteral("move")) {
        EXPECT_EQ(model->isSelecting(), batch.failing > 0);
        EXPECT_EQ(model->checkedNoteIDs(), outcome.failedIDs);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, NoteListBatchTest,
                         testing::Values(BatchCase{"TrashNone", "trash", 0, "휴지통으로 옮기지"},
                                         BatchCase{"TrashSome", "trash", 1, "휴지통으로 옮기지"},
                                         BatchCase{"TrashAll", "trash", 3, "휴지통으로 옮기지"},
                                         BatchCase{"DeleteNone", "delete", 0, "완전히 삭제하지"},
                                         BatchCase{"DeleteSome", "delete", 2, "완전히 삭제하지"},
                                         BatchCase{"DeleteAll", "delete", 3, "완전히 삭제하지"},
                                         BatchCase{"MoveNone", "move", 0, "옮기지"},
                                         BatchCase{"MoveSome", "move", 1, "옮기지"},
                                         BatchCase{"MoveAll", "move", 3, "옮기지"}),
                         [](const testing::TestParamInfo<BatchCase> &info) {
                             // The case name becomes the parameter suffix of the test name, e.g.
                             // .../TrashSome.
                             return info.param.name;
                         });

TEST_F(NoteListViewModelTest, MovedNotesLeaveOnlyAnotherFoldersList)
{
    const QUuid folderA = QUuid::createUuid();
    const QUuid folderB = QUuid::createUuid();
    struct Case
    {
        NoteListFilter filter;
        std::optional<QUuid> destination;
        bool leaves;
    };
    // A moved note leaves the list only when a folder list is shown and the destination is another
    // folder or no folder. Moving within that same folder, or under the all or trash filters,
    // keeps the note and updates its folderID.
    for (const Case &move : {Case{NoteListFilter::folder(folderA), folderB, true},
                             Case{NoteListFilter::folder(folderA), std::nullopt, true},
                             Case{NoteListFilter::folder(folderA), folderA, false},
                             Case{NoteListFilter::all(), folderB, false},
                             Case{NoteListFilter::trash(), std::nullopt, false}}) {
        const QList<NoteSummary> notes = summaries(3);
        loadList(notes, move.filter);
        model->moveNotes({notes.at(0).id}, move.destination);
        store().release(store().calls.size() - 1, NoteBatchOutcome());
        if (move.leaves) {
            EXPECT_EQ(idsOf(model->notes()), (QList<QUuid>{notes.at(1).id, notes.at(2).id}));
            // When the moved note leaves, the selection passes to the first note left.
            EXPECT_EQ(model->selectedNoteID(), notes.at(1).id);
        } else {
            EXPECT_EQ(model->notes().at(0).folderID, move.destination);
            EXPECT_EQ(model->selectedNoteID(), notes.at(0).id);
        }
    }
    const qsizetype calls = store().calls.size();
    // An empty id set sends nothing to the store.
    model->moveNotes({}, folderB);
    EXPECT_EQ(store().calls.size(), calls);
}

TEST_F(NoteListViewModelTest, TrashAndRestoreHandTheSelectionToTheFirstNoteLeft)
{
    struct Case
    {
        int trashed;
        int selected;
        int expectedSelected; // -1 for none
    };
    // Cases are {trashed, selected, expectedSelected}. Trashing the selected note hands the
    // selection to the first note left: {0,0,1} gives old index 1 and {2,2,0} gives index 0.
    // {1,0,0} trashes a different note and keeps index 0.
    for (const Case &trash : {Case{0, 0, 1}, Case{2, 2, 0}, Case{1, 0, 0}}) {
        const QList<NoteSummary> notes = summaries(3);
        loadList(notes);
        model->setSelectedNoteID(notes.at(trash.selected).id);
        model->moveToTrash(notes.at(trash.trashed));
        EXPECT_EQ(store().calls.last().ids, QList<QUuid>{notes.at(trash.trashed).id});
        store().release(store().calls.size() - 1, NoteBatchOutcome());
        EXPECT_EQ(model->notes().size(), 2);
        EXPECT_EQ(model->selectedNoteID(), notes.at(trash.expectedSelected).id);
    }

    // Restoring the only note from the trash list empties the list and clears the selection.
    const QList<NoteSummary> only = summaries(1);
    loadList(only, NoteListFilter::trash());
    model->restore(only.at(0));
    store().release(store().calls.size() - 1, NoteBatchOutcome());
    EXPECT_TRUE(model->notes().isEmpty());
    EXPECT_EQ(model->selectedNoteID(), std::nullopt);
}

TEST_F(NoteListViewModelTest, AFailedSingleNoteActionKeepsTheNoteListed)
{
    const QList<NoteSummary> notes = summaries(2);
    for (const QString operation : {"trash", "restore", "delete"}) {
        loadList(notes);
        if (operation == QStringLiteral("trash"))
            model->moveToTrash(notes.at(0));
        else if (operation == QStringLiteral("restore"))
            model->restore(notes.at(0));
        else
            model->deletePermanently(notes.at(0));
        // The store reports the single note as failed, so each action must leave both notes listed
        // and the selection as before.
        NoteBatchOutcome outcome{{notes.at(0).id}, QStringLiteral("잠긴 데이터베이스")};
        store().release(store().calls.size() - 1, outcome);
        EXPECT_EQ(model->notes(), notes) << operation.toStdString();
        EXPECT_EQ(model->selectedNoteID(), notes.at(0).id);
        EXPECT_EQ(model->errorMessage(), QStringLiteral("잠긴 데이터베이스"));
        // Clears the message so the next round checks only its own.
        model->setErrorMessage(std::nullopt);
    }
}

TEST_F(NoteListViewModelTest, TagsChangedIsCalledOnceWhenADeletionRemovedTags)
{
    int calls = 0;
    model->onTagsChanged = [&calls] { ++calls; };
    const QList<NoteSummary> notes = summaries(3);
    loadList(notes, NoteListFilter::trash());

    // A single deletion whose outcome has removedTag false must not call onTagsChanged.
    model->deletePermanently(notes.at(0));
    store().release(store().calls.size() - 1, NoteBatchOutcome());
    EXPECT_EQ(calls, 0);

    model->toggleSelectionMode();
    model->selectAll();
    model->deleteCheckedNotes(true);
    NoteBatchOutcome outcome;
    outcome.removedTag = true;
    // removedTag on one batch outcome triggers exactly one call, however many notes were deleted.
    store().release(store().calls.size() - 1, outcome);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(model->notes().isEmpty());
    EXPECT_FALSE(model->isSelecting());
}

TEST_F(NoteListViewModelTest, CheckedIdsOutliveTheListAndSelectAllTakesTheListedNotes)
{
    const QUuid folder = QUuid::createUuid();
    const QList<NoteSummary> notes = summaries(3);
    loadList(notes, NoteListFilter::folder(folder));

    // Two toggles return to normal mode.
    model->toggleSelectionMode();
    model->toggleSelectionMode();
    EXPECT_FALSE(model->isSelecting());
    model->toggleSelectionMode();
    model->toggleChecked(notes.at(0).id);
    // Three toggles on notes[1] leave it checked, so two notes are checked in total.
    model->toggleChecked(notes.at(1).id);
    model->toggleChecked(notes.at(1).id);
    model->toggleChecked(notes.at(1).id);
    // Dragged onto another folder: gone from the list, still checked, still trashed.
    model->moveNotes(model->checkedNoteIDs(), QUuid::createUuid());
    store().release(store().calls.size() - 1, NoteBatchOutcome());
    EXPECT_EQ(model->notes().size(), 1);
    EXPECT_EQ(model->checkedNoteIDs().size(), 2);
    // Deletion uses the checked set, not the listed rows, so the note that moved away is included;
    // false asks for trash rather than permanent deletion.
    model->deleteCheckedNotes(false);
    EXPECT_EQ(QSet<QUuid>(store().calls.last().ids.cbegin(), store().calls.last().ids.cend()),
              (QSet<QUuid>{notes.at(0).id, notes.at(1).id}));
    store().release(store().calls.size() - 1, NoteBatchOutcome());

    // The successful batch ended selection mode, so this toggle turns it back on; selectAll then
    // checks only the note still listed.
    model->toggleSelectionMode();
    model->selectAll();
    EXPECT_EQ(model->checkedNoteIDs(), QSet<QUuid>{notes.at(2).id});
    model->clearChecked();
    const qsizetype calls = store().calls.size();
    // With nothing checked, no request is sent and selection mode stays on.
    model->deleteCheckedNotes(false);
    EXPECT_EQ(store().calls.size(), calls);
    EXPECT_TRUE(model->isSelecting());
}

TEST_F(NoteListViewModelTest, KeystrokesWithinTheDelayRunOneSearchForTheLastText)
{
    // Each keystroke restarts the 200 ms wait. After the last query, 199 ms is one short, and the
    // final 1 ms reaches the deadline and searches only for "abc".
    typeQuery(QStringLiteral("a"));
    timer().advance(50ms);
    typeQuery(QStringLiteral("ab"));
    timer().advance(50ms);
    typeQuery(QStringLiteral("abc"));
    timer().advance(199ms);
    EXPECT_EQ(store().count(QStringLiteral("search")), 0);
    timer().advance(1ms);
    ASSERT_EQ(store().count(QStringLiteral("search")), 1);
    EXPECT_EQ(store().calls.last().query, QStringLiteral("abc"));

    // A filter change searches the same query again with the new filters.
    SearchFilters filters;
    filters.favoritesOnly = true;
    model->setSearchFilters(filters);
    model->runSearch();
    timer().advance(200ms);
    ASSERT_EQ(store().count(QStringLiteral("search")), 2);
    EXPECT_EQ(store().calls.last().query, QStringLiteral("abc"));
    EXPECT_TRUE(store().calls.last().filters.favoritesOnly);
}

TEST_F(NoteListViewModelTest, ABlankOrClearedQueryPublishesNothingLate)
{
    const QUuid id = QUuid::createUuid();
    typeQuery(QStringLiteral("메모"));
    timer().advance(200ms);
    store().release(store().calls.size() - 1, HitsOutcome{QList<SearchHit>{hit(id)}, {}});
    EXPECT_EQ(model->searchResults().size(), 1);

    // Blank: emptied at once, no search, the selection stays.
    typeQuery(QStringLiteral(" \n "));
    EXPECT_TRUE(model->searchResults().isEmpty());
    EXPECT_FALSE(timer().isWaiting());
    EXPECT_EQ(model->selectedNoteID(), id);

    // Cleared while waiting: the wait never searches.
    typeQuery(QStringLiteral("메모"));
    model->clearSearch();
    timer().advance(500ms);
    EXPECT_EQ(store().count(QStringLiteral("search")), 1);
    EXPECT_EQ(model->searchQuery(), QString());

    // Cleared while running: neither hits nor failure arrive.
    for (const bool fails : {false, true}) {
        typeQuery(QStringLiteral("메모"));
        timer().advance(200ms);
        const qsizetype running = store().calls.size() - 1;
        // An empty query clears the search while the earlier one is still running, so its later
        // release must publish nothing.
        typeQuery(QString());
        if (fails)
            store().release(running, failed<QList<SearchHit>>("검색 실패"));
        else
            store().release(running, HitsOutcome{QList<SearchHit>{hit(id)}, {}});
        EXPECT_TRUE(model->searchResults().isEmpty());
        EXPECT_EQ(model->errorMessage(), std::nullopt);
    }
}

TEST_F(NoteListViewModelTest, AnOvertakenSearchIsDroppedAndTheNewestSelects)
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    typeQuery(QStringLiteral("하나"));
    timer().advance(200ms);
    const qsizetype older = store().calls.size() - 1;
    typeQuery(QStringLiteral("하나둘"));
    timer().advance(200ms);
    const qsizetype newer = store().calls.size() - 1;

    // The newer search is released first. The older failure arrives last and is ignored, so no
    // error is shown.
    store().release(newer, HitsOutcome{QList<SearchHit>{hit(a), hit(b)}, {}});
    store().release(older, failed<QList<SearchHit>>("늦은 실패"));
    EXPECT_EQ(model->searchResults(), (QList<SearchHit>{hit(a), hit(b)}));
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    // The newest results select their first hit.
    EXPECT_EQ(model->selectedNoteID(), a);

    // A selected hit stays selected even when it is not the first.
    model->setSelectedNoteID(b);
    // runSearch repeats the current query once the debounce ends.
    model->runSearch();
    timer().advance(200ms);
    store().release(store().calls.size() - 1, HitsOutcome{QList<SearchHit>{hit(a), hit(b)}, {}});
    EXPECT_EQ(model->selectedNoteID(), b);

    // A failure keeps the hits on screen; no hits select nothing.
    model->runSearch();
    timer().advance(200ms);
    store().release(store().calls.size() - 1, failed<QList<SearchHit>>("색인 오류"));
    EXPECT_EQ(model->searchResults().size(), 2);
    EXPECT_EQ(model->errorMessage(), QStringLiteral("색인 오류"));
    model->runSearch();
    timer().advance(200ms);
    // An empty result clears the selection.
    store().release(store().calls.size() - 1, HitsOutcome{QList<SearchHit>(), {}});
    EXPECT_EQ(model->selectedNoteID(), std::nullopt);
}

TEST_F(NoteListViewModelTest, IsSearchingIgnoresBlanksAndLineBreaks)
{
    // Blanks of any kind, including tabs and line breaks, do not count as a search, while text
    // surrounded by blanks does.
    model->setSearchQuery(QStringLiteral(" \t\n"));
    EXPECT_FALSE(model->isSearching());
    model->setSearchQuery(QStringLiteral(" x "));
    EXPECT_TRUE(model->isSearching());
}

} // namespace
