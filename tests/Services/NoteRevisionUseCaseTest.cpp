/*
 * Tests the note revision use case over the shared test database: snapshots, the per-note cap kept
 * newest first, restore with its beforeRestore safety copy and reindexing, and the failure paths
 * of restore. One helper spaces snapshot times so ordering is fixed; another installs a temporary
 * SQLite trigger that aborts beforeRestore inserts. SaveAfterReadRepository slips a competing save
 * in right after restore reads the note, to show that restore refuses instead of overwriting it.
 */
#include "UseCaseTestDatabase.h"

#include "QtPrinters.h"
#include "Services/RestoreConflictError.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseError.h"

#include <utility>

namespace mossleaf {
namespace {

class NoteRevisionUseCaseTest : public UseCaseTestDatabase
{
protected:
    // A note revised at `text` and since saved as "current", whose next beforeRestore copy the
    // database refuses.
    std::pair<Note, NoteRevision> revisedNoteWhoseSafetyCopyFails(const QString &text)
    {
        const Note note = makeNote("", text);
        // The snapshot holds `text`; only afterwards is the note saved as "current".
        const NoteRevision revision =
            revisions.createSnapshot(note, NoteRevisionReason::manualSnapshot);
        notes.save(NoteUseCase::updatedNote(*notes.note(note.id), "", QByteArray("{}"), "current"));
        // A TEMP trigger lives only on this connection and sits in the temp schema, so it names
        // main.note_revision explicitly; RAISE(ABORT) fails just the beforeRestore insert with the
        // message "disk full".
        db->execute(
            QStringLiteral("CREATE TEMP TRIGGER refuse_copy BEFORE INSERT ON main.note_revision "
                           "WHEN NEW.reason = 'beforeRestore' BEGIN "
                           "SELECT RAISE(ABORT, 'disk full'); END;"));
        return {note, revision};
    }

    // Each snapshot gets its own creation time, so "newest" is well defined.
    void snapshots(const Note &note, int number)
    {
        for (int index = 0; index < number; ++index) {
            Note version = note;
            // Each version needs distinct text, because the UPDATE below finds its row by note and
            // plain_text; version 0 gets created_at 1000 and version 24 gets 1024.
            version.plainText = QStringLiteral("version %1").arg(index);
            revisions.createSnapshot(version, NoteRevisionReason::manualSnapshot);
            db->execute(QStringLiteral("UPDATE note_revision SET created_at = ? WHERE note_id = ? "
                                       "AND plain_text = ?;"),
                        {DatabaseValue::real(1000 + index), DatabaseValue::uuid(note.id),
                         DatabaseValue::text(version.plainText)});
        }
    }
};

TEST_F(NoteRevisionUseCaseTest, KeepsTheNewestTwentyNewestFirst)
{
    const Note note = makeNote("", "");
    snapshots(note, 25);
    const QList<NoteRevision> kept = revisions.revisions(note.id);
    // With 25 snapshots and a cap of twenty, versions 24 down to 5 remain and versions 0 to 4 are
    // dropped.
    ASSERT_EQ(kept.size(), NoteRevisionUseCase::maxRevisionsPerNote);
    EXPECT_EQ(kept.first().plainText, "version 24");
    EXPECT_EQ(kept.last().plainText, "version 5");
}

TEST_F(NoteRevisionUseCaseTest, SnapshotCopiesTheNoteAsPassed)
{
    const Note note = makeNote("", "stored");
    // The updated note is never saved, so the snapshot must copy the note passed, not the stored
    // one.
    const Note passed = NoteUseCase::updatedNote(note, "", QByteArray("{\"a\":1}"), "unsaved");
    const NoteRevision revision =
        revisions.createSnapshot(passed, NoteRevisionReason::beforeLLMReplace);
    EXPECT_EQ(revision.noteID, note.id);
    EXPECT_EQ(revision.documentJSON, QByteArray("{\"a\":1}"));
    EXPECT_EQ(revision.plainText, "unsaved");
    EXPECT_EQ(revisions.revisions(note.id), QList<NoteRevision>{revision});
}

TEST_F(NoteRevisionUseCaseTest, RestoreKeepsASafetyCopyAndReindexes)
{
    Note note = makeNote("Title", "original words");
    const NoteRevision revision =
        revisions.createSnapshot(note, NoteRevisionReason::manualSnapshot);
    note = NoteUseCase::updatedNote(note, "Title", QByteArray("{\"b\":2}"), "rewritten");
    notes.save(note);
    notes.moveToTrash(note.id);
    notes.restoreFromTrash(note.id);

    // Before this the note was trashed and restored, so the restore works on a live, indexed note.
    const Note restored = revisions.restore(revision.id);
    EXPECT_EQ(restored.plainText, "original words");
    EXPECT_EQ(restored.documentJSON, revision.documentJSON);
    EXPECT_EQ(restored.title, "Title");
    // The hash is recomputed from the restored text.
    EXPECT_EQ(restored.contentHash, NoteUseCase::contentHash("original words"));
    EXPECT_GE(restored.updatedAt, note.updatedAt);
    EXPECT_EQ(notes.note(note.id), restored);

    const QList<NoteRevision> history = revisions.revisions(note.id);
    // The history holds the original snapshot plus one beforeRestore copy of the text the restore
    // overwrote.
    ASSERT_EQ(history.size(), 2);
    const auto safety = std::find_if(history.cbegin(), history.cend(), [](const NoteRevision &r) {
        return r.reason == NoteRevisionReason::beforeRestore;
    });
    ASSERT_NE(safety, history.cend());
    EXPECT_EQ(safety->plainText, "rewritten");
    EXPECT_EQ(hitIDs(search.search("original")), QList<QUuid>{note.id});
    EXPECT_TRUE(search.search("rewritten").isEmpty());
}

TEST_F(NoteRevisionUseCaseTest, RestoreOfAVanishedRevisionOrNoteChangesNothing)
{
    const Note note = makeNote("", "text");
    // An unknown revision id throws AppError.
    EXPECT_THROW(revisions.restore(QUuid::createUuid()), AppError);

    const NoteRevision revision =
        revisions.createSnapshot(note, NoteRevisionReason::manualSnapshot);
    // With the note deleted for good, restoring its revision throws documentCorrupted.
    notes.deletePermanently(note.id);
    try {
        revisions.restore(revision.id);
        ADD_FAILURE() << "restored a deleted note";
    } catch (const AppError &error) {
        EXPECT_EQ(error.kind(), AppError::Kind::documentCorrupted);
    }
}

TEST_F(NoteRevisionUseCaseTest, RestoringTheOldestOfTwentySucceeds)
{
    const Note note = makeNote("", "");
    snapshots(note, 20);
    // Revisions come newest first, so the last is the oldest.
    const NoteRevision oldest = revisions.revisions(note.id).last();
    EXPECT_EQ(revisions.restore(oldest.id).plainText, "version 0");
    const QList<NoteRevision> history = revisions.revisions(note.id);
    // Twenty snapshots plus the safety copy make 21, and trimming back to 20 drops the restored
    // oldest one.
    EXPECT_EQ(history.size(), 20);
    EXPECT_FALSE(history.contains(oldest));
}

TEST_F(NoteRevisionUseCaseTest, RestoreOfATrashedNoteLeavesItInTheTrash)
{
    const Note note = makeNote("", "before");
    const NoteRevision revision =
        revisions.createSnapshot(note, NoteRevisionReason::manualSnapshot);
    notes.moveToTrash(note.id);
    const Note restored = revisions.restore(revision.id);
    // Restore keeps deletedAt set and adds no index row.
    EXPECT_TRUE(restored.deletedAt);
    EXPECT_TRUE(notes.note(note.id)->deletedAt);
    EXPECT_TRUE(indexRows(note.id).isEmpty());
}

// A pane's save landing between the restore's read and its write is neither overwritten nor
// missing from the history.
// A note repository over which another writer saves a note right after it was read.
class SaveAfterReadRepository : public SQLiteNoteRepository
{
public:
    using SQLiteNoteRepository::SQLiteNoteRepository;
    // While armed, the first successful read writes a competing version through the base update,
    // with new text and updatedAt one second later; std::exchange disarms it so this happens once.
    // The stale read is still returned.
    std::optional<Note> fetchNote(const QUuid &id) override
    {
        std::optional<Note> read = SQLiteNoteRepository::fetchNote(id);
        if (read && std::exchange(armed, false)) {
            Note typed = *read;
            typed.plainText = QStringLiteral("typed meanwhile");
            typed.updatedAt = read->updatedAt.addingSeconds(1);
            SQLiteNoteRepository::update(typed);
        }
        return read;
    }
    bool armed = false;
};

TEST_F(NoteRevisionUseCaseTest, SaveDuringARestoreIsNotOverwrittenUnseen)
{
    const Note note = makeNote("", "old");
    const NoteRevision revision =
        revisions.createSnapshot(note, NoteRevisionReason::manualSnapshot);
    // Shares the fixture's database, so the competing save lands in the same tables the checks
    // read.
    auto racing = std::make_shared<SaveAfterReadRepository>(db);
    const NoteRevisionUseCase restoring(revisionRepository, racing, index);
    // Armed just before the call, so the restore's own read triggers the competing save.
    racing->armed = true;
    EXPECT_THROW(restoring.restore(revision.id), RestoreConflictError);
    EXPECT_EQ(notes.note(note.id)->plainText, "typed meanwhile");
    // A refused restore leaves no safety copy behind.
    EXPECT_EQ(revisions.revisions(note.id), QList<NoteRevision>{revision});
}

TEST_F(NoteRevisionUseCaseTest, RestoreWithoutItsSafetyCopyDoesNotStand)
{
    const auto [note, revision] = revisedNoteWhoseSafetyCopyFails("old");
    EXPECT_THROW(revisions.restore(revision.id), DatabaseError);
    // Because the safety copy failed, the note keeps "current".
    EXPECT_EQ(notes.note(note.id)->plainText, "current");
}

TEST_F(NoteRevisionUseCaseTest, RestoreThatCannotBeUndoneIsStillIndexed)
{
    const auto [note, revision] = revisedNoteWhoseSafetyCopyFails("old words");
    // Makes writing "current" back fail too, so the restore can be neither finished nor undone.
    db->execute(QStringLiteral("CREATE TEMP TRIGGER refuse_undo BEFORE UPDATE ON main.note "
                               "WHEN NEW.plain_text = 'current' BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END;"));
    EXPECT_THROW(revisions.restore(revision.id), DatabaseError);
    EXPECT_EQ(notes.note(note.id)->plainText, "old words");
    // The index agrees with the text actually stored, "old words", not with the text the failed
    // undo tried to write.
    EXPECT_EQ(index->search(QStringLiteral("old words")).size(), 1);
    EXPECT_TRUE(index->search(QStringLiteral("current")).isEmpty());
}

} // namespace
} // namespace mossleaf
