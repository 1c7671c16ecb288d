/*
 * Tests the model behind the editor's tab strip: an ordered list of open note ids plus a title per
 * note, with a signal for changes to each. A title passed to open is used as given. A tab opened
 * without one has its title read from the stored note on the storage thread. The tests hold that
 * thread with StorageGate so they can act while the load is pending, then call settle() to let it
 * finish. The remaining tests tabulate close, moveTab and adjacentNoteID, covering the next active
 * note, index clamping and wrap-around.
 */
#include "Features/Workspace/OpenTabsViewModel.h"
#include "Document/EditorDocument.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"
#include "ServiceDatabase.h"
#include "Services/StorageExecutor.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Fixed ids let the cases name tabs; notOpen is never opened.
const QUuid a("{00000000-0000-4000-8000-00000000000a}");
const QUuid b("{00000000-0000-4000-8000-00000000000b}");
const QUuid c("{00000000-0000-4000-8000-00000000000c}");
const QUuid notOpen("{00000000-0000-4000-8000-0000000000ff}");

class OpenTabsViewModelTest : public testing::Test, protected ServiceDatabase
{
protected:
    // Holds the storage thread until released, so a title load stays pending.
    struct StorageGate
    {
        StorageGate()
        {
            // The queued task blocks the storage thread on the semaphore, so work queued after it
            // waits until release().
            StorageExecutor::attempt([this] { semaphore.acquire(); });
        }
        ~StorageGate() { release(); }
        // The flag lets release() add a permit only once, even when an explicit release is
        // followed by the destructor's.
        void release()
        {
            if (!released)
                semaphore.release();
            released = true;
        }
        QSemaphore semaphore;
        bool released = false;
    };

    Note storedNote(const QString &title)
    {
        Note note = notes.createNote(std::nullopt);
        // The note is saved with a title so a background load has something to find.
        note = NoteUseCase::updatedNote(note, title,
                                        EditorDocument::fromPlainText(QStringLiteral("본문")),
                                        QStringLiteral("본문"));
        notes.save(note);
        return note;
    }

    // Tabs a, b and c, each with a title, so no load runs.
    void openThree(OpenTabsViewModel &tabs)
    {
        tabs.open(a, QStringLiteral("A"));
        tabs.open(b, QStringLiteral("B"));
        tabs.open(c, QStringLiteral("C"));
    }

    OpenTabsViewModel tabs{notes};
};

TEST_F(OpenTabsViewModelTest, OpeningAppendsOnceAndRefreshesTheTitle)
{
    QSignalSpy order(&tabs, &OpenTabsViewModel::openNoteIDsChanged);
    QSignalSpy titles(&tabs, &OpenTabsViewModel::titlesChanged);
    // An absent id is ignored and emits neither signal.
    tabs.open(std::nullopt, QStringLiteral("무시"));
    EXPECT_EQ(order.size() + titles.size(), 0);

    openThree(tabs);
    // Reopening an open note keeps its place and replaces its title; only the three first opens
    // changed the order.
    tabs.open(a, QStringLiteral("새 제목"));
    EXPECT_EQ(tabs.openNoteIDs(), (QList<QUuid>{a, b, c}));
    EXPECT_EQ(tabs.titles().value(a), "새 제목");
    EXPECT_EQ(order.size(), 3);

    tabs.updateTitle(b, QStringLiteral("저장된 제목"));
    // Updating the title of a note that is not open adds no entry.
    tabs.updateTitle(notOpen, QStringLiteral("없음"));
    EXPECT_EQ(tabs.titles().value(b), "저장된 제목");
    EXPECT_FALSE(tabs.titles().contains(notOpen));
}

TEST_F(OpenTabsViewModelTest, AMissingTitleIsLoadedOnceInTheBackground)
{
    const Note note = storedNote(QStringLiteral("회의록 <b>x</b>"));
    const Note blank = storedNote(QStringLiteral("  "));
    QSignalSpy titles(&tabs, &OpenTabsViewModel::titlesChanged);
    {
        StorageGate gate;
        // The second open of the same note adds no tab and starts no load; while the gate holds,
        // no title has arrived.
        tabs.open(note.id, std::nullopt);
        tabs.open(note.id, std::nullopt);
        tabs.open(blank.id, std::nullopt);
        EXPECT_EQ(tabs.openNoteIDs(), (QList<QUuid>{note.id, blank.id}));
        EXPECT_TRUE(tabs.titles().isEmpty());
    }
    settle();
    EXPECT_EQ(tabs.titles().value(note.id), "회의록 <b>x</b>");
    // A stored title of only spaces becomes the untitled placeholder, whereas markup is kept
    // literally.
    EXPECT_EQ(tabs.titles().value(blank.id), "제목 없음");
    // One load per note, the second open of the first note started none.
    EXPECT_EQ(titles.size(), 2);
}

TEST_F(OpenTabsViewModelTest, ALoadFinishingAfterItsTabClosedStillKeepsTheTitle)
{
    const Note note = storedNote(QStringLiteral("늦은 제목"));
    {
        StorageGate gate;
        tabs.open(note.id, std::nullopt);
        // Closing the only tab while it is active leaves no next active note; the pending load
        // still fills in the closed note's title afterwards.
        EXPECT_EQ(tabs.close(note.id, note.id), std::nullopt);
    }
    settle();
    EXPECT_TRUE(tabs.openNoteIDs().isEmpty());
    EXPECT_EQ(tabs.titles().value(note.id), "늦은 제목");
}

TEST_F(OpenTabsViewModelTest, ANoteDeletedBeforeItsLoadLeavesTheTabUntitled)
{
    const Note note = storedNote(QStringLiteral("곧 삭제"));
    {
        StorageGate gate;
        // The deletion is queued behind the gate and ahead of the open's load, so the load finds
        // no note and the tab stays open without a title.
        StorageExecutor::attempt([notes = notes, id = note.id] { notes.deletePermanently(id); });
        tabs.open(note.id, std::nullopt);
    }
    settle();
    EXPECT_EQ(tabs.openNoteIDs(), QList<QUuid>{note.id});
    EXPECT_FALSE(tabs.titles().contains(note.id));
}

TEST_F(OpenTabsViewModelTest, ALoadEndingAfterTheModelIsGoneChangesNothing)
{
    const Note note = storedNote(QStringLiteral("제목"));
    {
        StorageGate gate;
        auto early = std::make_unique<OpenTabsViewModel>(notes);
        early->open(note.id, std::nullopt);
        // The model is destroyed while its load is still pending; the test passes if the late
        // result touches nothing.
        early.reset();
    }
    settle();
    SUCCEED();
}

TEST_F(OpenTabsViewModelTest, ClosingNamesTheNextActiveNote)
{
    struct Case
    {
        const char *name;
        QUuid closed;
        std::optional<QUuid> active;
        std::optional<QUuid> result;
        QList<QUuid> left;
    };
    // Closing the active tab hands activity to the tab that takes its place, or to its left
    // neighbour when it was last. Closing another tab keeps the active note, and closing an id
    // that is not open changes nothing.
    const Case cases[] = {
        {"active middle tab", b, b, c, {a, c}},
        {"active last tab", c, c, b, {a, b}},
        {"active first tab", a, a, b, {b, c}},
        {"another tab", b, a, a, {a, c}},
        {"no active note", b, std::nullopt, std::nullopt, {a, c}},
        {"a note that is not open", notOpen, b, b, {a, b, c}},
    };
    for (const Case &test : cases) {
        OpenTabsViewModel model(notes);
        openThree(model);
        EXPECT_EQ(model.close(test.closed, test.active), test.result) << test.name;
        EXPECT_EQ(model.openNoteIDs(), test.left) << test.name;
        // Closing drops the tab's title as well, unlike a load that lands after the close.
        EXPECT_FALSE(test.closed != notOpen && model.titles().contains(test.closed)) << test.name;
    }

    OpenTabsViewModel single(notes);
    single.open(a, QStringLiteral("A"));
    // Closing the last remaining tab leaves no active note.
    EXPECT_EQ(single.close(a, a), std::nullopt);
    EXPECT_TRUE(single.openNoteIDs().isEmpty());
}

TEST_F(OpenTabsViewModelTest, MovingClampsTheDestinationAndIgnoresInvalidSources)
{
    struct Case
    {
        int from;
        int to;
        QList<QUuid> order;
        int changes;
    };
    // Destinations clamp to the list, e.g. 99 to 2 and -5 to 0. A source outside 0..2, or a move
    // that lands where it started (such as 2 to 7, which clamps to 2), emits nothing. A real move
    // emits the order signal twice.
    const Case cases[] = {
        {0, 2, {b, c, a}, 2}, {2, 0, {c, a, b}, 2},  {0, 99, {b, c, a}, 2}, {1, -5, {b, a, c}, 2},
        {3, 0, {a, b, c}, 0}, {-1, 0, {a, b, c}, 0}, {1, 1, {a, b, c}, 0},  {2, 7, {a, b, c}, 0},
    };
    for (const Case &test : cases) {
        OpenTabsViewModel model(notes);
        openThree(model);
        QSignalSpy changes(&model, &OpenTabsViewModel::openNoteIDsChanged);
        model.moveTab(test.from, test.to);
        EXPECT_EQ(model.openNoteIDs(), test.order) << test.from << " to " << test.to;
        EXPECT_EQ(changes.size(), test.changes) << test.from << " to " << test.to;
    }
}

TEST_F(OpenTabsViewModelTest, AdjacentTabsWrapAroundBothEnds)
{
    // An empty model has no neighbour.
    EXPECT_EQ(tabs.adjacentNoteID(a, 1), std::nullopt);
    openThree(tabs);
    struct Case
    {
        std::optional<QUuid> active;
        int offset;
        QUuid expected;
    };
    // Offsets wrap modulo the count: from b at index 1, +4 gives index 2 (c) and -4 gives index 0
    // (a). An unknown or absent active note yields the first tab in either direction.
    const Case cases[] = {
        {a, -1, c}, {c, 1, a}, {b, 4, c}, {b, -4, a}, {notOpen, 1, a}, {std::nullopt, -1, a},
    };
    for (const Case &test : cases)
        EXPECT_EQ(tabs.adjacentNoteID(test.active, test.offset), test.expected) << test.offset;
}

} // namespace
} // namespace mossleaf
