/*
 * Checks when PaneRevisionHistory writes a revision of the open note and what time it keeps for
 * the last one. It runs against the real revision store and a clock the test moves by hand. The
 * fixture creates one note, builds the history over the store and the clock, and keeps the message
 * of every failed signal. Each test first calls noteOpened, which sets the time the interval
 * counts from. Snapshots run as futures that the test awaits before it reads what was stored.
 */
#include "Features/Editor/State/PaneRevisionHistory.h"
#include "ManualClock.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class PaneRevisionHistoryTest : public testing::Test, protected ServiceDatabase
{
protected:
    // The connection is made in the body, after part exists, so every failure message is kept for
    // counting.
    PaneRevisionHistoryTest() : note(notes.createNote(std::nullopt))
    {
        QObject::connect(
            &part, &PaneRevisionHistory::failed,
            [this](const QString &message, std::exception_ptr) { failures.append(message); });
    }

    // Reads the reasons back from the store, not from part, in the order the store lists the
    // note's revisions.
    QList<NoteRevisionReason> reasons()
    {
        QList<NoteRevisionReason> result;
        for (const NoteRevision &revision : revisions.revisions(note.id))
            result.append(revision.reason);
        return result;
    }

    Note note;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Declared after clock, so the history is built over a clock that already exists.
    PaneRevisionHistory part{revisions, clock};
    QStringList failures;
};

TEST_F(PaneRevisionHistoryTest, PeriodicRevisionComesOncePerIntervalCountedFromTheOpening)
{
    part.noteOpened(note.id);
    EXPECT_EQ(part.lastSnapshotAt(), clock->now());
    // 299 seconds after the opening is one short of the interval, so no revision is written.
    clock->advance(299);
    await(part.takePeriodicSnapshotIfNeeded(note));
    EXPECT_TRUE(reasons().isEmpty());
    // At 300 seconds the periodic revision is written and the time moves to it, so the repeated
    // call at the same moment adds nothing.
    clock->advance(1);
    await(part.takePeriodicSnapshotIfNeeded(note));
    EXPECT_EQ(reasons(), QList({NoteRevisionReason::periodicEdit}));
    await(part.takePeriodicSnapshotIfNeeded(note));
    EXPECT_EQ(reasons().size(), 1);
}

TEST_F(PaneRevisionHistoryTest, ManualVersionMovesTheTimeAndIsListedNewestFirst)
{
    part.noteOpened(note.id);
    clock->advance(10);
    StagedEdit edit{"t", EditorDocument::fromPlainText("staged"), QByteArray(), "staged"};
    const QFuture<bool> taken = part.snapshot(note, edit, NoteRevisionReason::manualSnapshot, true);
    await(taken);
    EXPECT_TRUE(taken.result());
    EXPECT_EQ(part.lastSnapshotAt(), clock->now());
    // load fetches the list that revisions() then returns, newest first.
    await(part.load());
    ASSERT_EQ(part.revisions().size(), 1);
    EXPECT_EQ(part.revisions().first().plainText, "staged");

    // Opening no note empties both the list and the time.
    part.noteOpened(std::nullopt);
    EXPECT_TRUE(part.revisions().isEmpty());
    EXPECT_FALSE(part.lastSnapshotAt());
}

TEST_F(PaneRevisionHistoryTest, FailedSnapshotLeavesTheTimeAndIsReported)
{
    part.noteOpened(note.id);
    const std::optional<Date> opened = part.lastSnapshotAt();
    // The trigger aborts every insert into the revision table, so each write from here on fails.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON note_revision BEGIN SELECT "
                "RAISE(ABORT, 'disk full'); END;");
    clock->advance(400);
    const QFuture<bool> taken =
        part.snapshot(note, std::nullopt, NoteRevisionReason::manualSnapshot, true);
    await(taken);
    EXPECT_FALSE(taken.result());
    EXPECT_EQ(part.lastSnapshotAt(), opened);
    // The time still stands at the opening, 400 seconds back, so the periodic check writes too,
    // fails too, and makes the second reported failure.
    await(part.takePeriodicSnapshotIfNeeded(note));
    EXPECT_EQ(part.lastSnapshotAt(), opened) << "the next written save tries again";
    EXPECT_EQ(failures.size(), 2);
}

} // namespace
} // namespace mossleaf
