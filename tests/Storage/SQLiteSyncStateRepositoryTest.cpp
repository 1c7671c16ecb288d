/*
 * Exercises SQLiteSyncStateRepository against a real database file. Each test gets a fresh
 * migrated TestDatabase, and both repositories share its connection. The tests show four
 * behaviours: upsert keeps one row per note and replaces every column of it; the row survives
 * trashing but goes with the note's permanent deletion; a state for a missing note is refused by a
 * foreign key; and the static mapper syncState throws AppError on an unparsable note id while
 * turning NULL columns into empty optionals.
 */
#include "Storage/SQLiteSyncStateRepository.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseError.h"
#include "Storage/SQLiteNoteRepository.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class SQLiteSyncStateRepositoryTest : public testing::Test
{
protected:
    TestDatabase database;
    // Used here only to trash and permanently delete notes, to see what happens to their sync
    // rows.
    SQLiteNoteRepository notes{database.db};
    SQLiteSyncStateRepository states{database.db};
};

TEST_F(SQLiteSyncStateRepositoryTest, UpsertStoresAndOverwritesEveryField)
{
    const QUuid note = database.insertNote();
    EXPECT_FALSE(states.fetchState(note));

    // Fractional seconds check that both timestamps come back equal rather than rounded.
    const NoteSyncState first{note, QStringLiteral("abc"), Date(1700000000.123456),
                              Date(1700000010.654321), QStringLiteral("DEVICE-1")};
    states.upsert(first);
    EXPECT_EQ(states.fetchState(note), first);

    // Every optional is nullopt here, so the equality below proves upsert clears old columns
    // instead of merging them, and the count proves no second row was added.
    const NoteSyncState second{note, std::nullopt, std::nullopt, Date(1700000020.5), std::nullopt};
    states.upsert(second);
    EXPECT_EQ(states.fetchState(note), second);
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM note_sync_state;")), 1);
}

TEST_F(SQLiteSyncStateRepositoryTest, RecordFollowsTheNoteRowNotItsTrashState)
{
    const QUuid note = database.insertNote();
    states.upsert({note, QStringLiteral("h"), std::nullopt, Date(1), std::nullopt});
    // Trashing leaves the row in place, while permanent deletion takes it away.
    notes.moveToTrash(note);
    EXPECT_TRUE(states.fetchState(note));
    notes.deletePermanently(note);
    EXPECT_FALSE(states.fetchState(note));

    try {
        // The note row is gone, so the insert trips the foreign key when the statement steps, not
        // when it is prepared.
        states.upsert({note, std::nullopt, std::nullopt, Date(1), std::nullopt});
        FAIL() << "stored a record for a missing note";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::stepFailed);
        EXPECT_EQ(error.text(), "FOREIGN KEY constraint failed");
    }
}

TEST_F(SQLiteSyncStateRepositoryTest, DeleteRemovesOnlyThatRecord)
{
    const QUuid note = database.insertNote();
    const QUuid other = database.insertNote();
    states.upsert({note, std::nullopt, std::nullopt, Date(1), std::nullopt});
    states.upsert({other, std::nullopt, std::nullopt, Date(2), std::nullopt});
    states.deleteState(note);
    // Deleting a record that no longer exists is a quiet no-op.
    EXPECT_NO_THROW(states.deleteState(note));
    EXPECT_FALSE(states.fetchState(note));
    EXPECT_TRUE(states.fetchState(other));
}

TEST_F(SQLiteSyncStateRepositoryTest, DamagedNoteIdFailsTheRead)
{
    // Runs the repository's row mapper over literal rows, so damaged values can be fed in without
    // going through the schema's constraints.
    EXPECT_THROW(database.db->query(QStringLiteral("SELECT 'garbage', NULL, NULL, 0, NULL;"), {},
                                    &SQLiteSyncStateRepository::syncState),
                 AppError);
    const QList<NoteSyncState> mapped = database.db->query(
        QStringLiteral("SELECT '6F9619FF-8B86-D011-B42D-00C04FC964FF', NULL, NULL, 0, NULL;"), {},
        &SQLiteSyncStateRepository::syncState);
    ASSERT_EQ(mapped.size(), 1);
    // The fourth column maps to lastSyncedAt, so 0 reads as Date(0), and the NULL second column
    // becomes an empty hash.
    EXPECT_EQ(mapped.first().lastSyncedAt, Date(0));
    EXPECT_FALSE(mapped.first().lastSyncedContentHash);
}

} // namespace
