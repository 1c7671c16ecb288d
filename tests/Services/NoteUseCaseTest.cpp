/*
 * Exercises the note use case against a test database: creating, hashing, conditionally saving,
 * trashing, moving, recreating, marking favorite and purging notes. Each test calls the fixture's
 * notes and folders use cases, then reads the result back through notes.note, indexRows or a
 * search. This way each assertion covers both the stored note and the index work done alongside
 * the write. The hash test needs no database, so it is a plain TEST rather than a fixture test.
 */
#include "UseCaseTestDatabase.h"

#include "Document/EditorDocument.h"
#include "QtPrinters.h"

#include <QRegularExpression>

namespace mossleaf {
namespace {

class NoteUseCaseTest : public UseCaseTestDatabase
{
protected:
    // Runs the query through the search use case and reports whether the note's ID is among the
    // hits, whatever their order.
    bool found(const QString &query, const QUuid &id)
    {
        return hitIDs(search.search(query)).contains(id);
    }
};

TEST(NoteUseCaseHash, IsTheSha256OfThePlainTextInLowerCaseHex)
{
    struct Case
    {
        QString text;
        QString hash;
    };
    // The cases include the empty string and a non-Latin text, so the hash is checked on empty
    // input and on characters beyond ASCII.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {QStringLiteral("한글"),
         "bd87f9bb68b67d2fa1cb82b6751820e946d5b1316d25d5fd96512fb4be44a2a8"},
    };
    for (const Case &sample : cases) {
        const QString hash = NoteUseCase::contentHash(sample.text);
        // The shape is checked apart from the exact value: exactly 64 lowercase hex digits, with
        // no prefix, upper case or other length.
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(hash).hasMatch());
        EXPECT_EQ(hash, sample.hash);
    }
}

TEST_F(NoteUseCaseTest, NewNotesAreStoredIndexedAndComplete)
{
    // A new text note starts with an empty title and text, yet it already holds an empty editor
    // document, the hash of the empty string and an index row carrying its folder's name.
    const Folder folder = folders.createFolder("Inbox", std::nullopt);
    const Note text = notes.createNote(folder.id);
    EXPECT_EQ(text.title, "");
    EXPECT_EQ(text.plainText, "");
    EXPECT_EQ(text.documentJSON, EditorDocument::fromPlainText(QString()).jsonData());
    EXPECT_EQ(text.kind, NoteKind::text);
    EXPECT_EQ(text.source, NoteSource::local);
    EXPECT_EQ(text.syncState, SyncState::notSynced);
    EXPECT_EQ(text.contentHash, NoteUseCase::contentHash(QString()));
    EXPECT_FALSE(text.deletedAt);
    // The returned note equals the one read back, so creation stores every field it returns.
    EXPECT_EQ(notes.note(text.id), text);
    EXPECT_EQ(indexRows(text.id).value(0).folderName, "Inbox");

    // A diagram note starts with empty document data rather than an empty editor document, and it
    // is indexed even without a folder.
    const Note diagram = notes.createDiagramNote(std::nullopt);
    EXPECT_TRUE(diagram.documentJSON.isEmpty());
    EXPECT_EQ(diagram.kind, NoteKind::diagram);
    EXPECT_EQ(notes.note(diagram.id)->documentJSON, QByteArray());
    EXPECT_EQ(indexRows(diagram.id).size(), 1);
}

TEST_F(NoteUseCaseTest, UpdatedNoteChangesOnlyContentHashAndTime)
{
    // Every field that updatedNote must leave alone is set to a non-default value, so resetting
    // any one of them would show in the equality below.
    Note note;
    note.folderID = QUuid::createUuid();
    note.createdAt = Date(10);
    note.updatedAt = Date(20);
    note.deletedAt = Date(30);
    note.isFavorite = true;
    note.isPinned = true;
    note.source = NoteSource::oneDrive;
    note.syncState = SyncState::synced;
    note.kind = NoteKind::diagram;

    // Taken before the call so the new update time can be checked as not earlier; its exact value
    // is then copied into the expected note.
    const Date before = Date::now();
    const Note changed =
        NoteUseCase::updatedNote(note, "title", EditorDocument::fromPlainText("a\nb"), "a\nb");
    EXPECT_GE(changed.updatedAt, before);
    Note expected = note;
    expected.title = "title";
    expected.documentJSON = EditorDocument::fromPlainText("a\nb").jsonData();
    expected.plainText = "a\nb";
    expected.contentHash = NoteUseCase::contentHash("a\nb");
    expected.updatedAt = changed.updatedAt;
    EXPECT_EQ(changed, expected);
    // The hash depends only on the plain text: a different title and document with the same text
    // give the same hash.
    EXPECT_EQ(NoteUseCase::updatedNote(note, "other title", note.documentJSON, "a\nb").contentHash,
              changed.contentHash);
}

TEST_F(NoteUseCaseTest, ConditionalSaveWritesAndIndexesOnlyOnTheExpectedTime)
{
    const Note note = notes.createNote(std::nullopt);
    Note edited = NoteUseCase::updatedNote(note, "", QByteArray("{}"), "first draft");
    // Update times have millisecond steps; keep this edit's apart from the creation's.
    edited.updatedAt = note.updatedAt.addingSeconds(1);
    // The save writes only when the stored updatedAt equals the expected time; here it does, so
    // the note is written and re-indexed.
    EXPECT_TRUE(notes.save(edited, note.updatedAt));
    EXPECT_TRUE(found("draft", note.id));

    // This edit is built from the original note and still expects the creation time, which no
    // longer matches after the first save. It is refused, and neither the note nor the index
    // changes.
    const Note stale = NoteUseCase::updatedNote(note, "", QByteArray("{}"), "lost words");
    EXPECT_FALSE(notes.save(stale, note.updatedAt));
    EXPECT_EQ(notes.note(note.id)->plainText, "first draft");
    EXPECT_FALSE(found("lost", note.id));
    // A note that was never stored matches no expected time, so its save is refused.
    EXPECT_FALSE(notes.save(NoteUseCase::updatedNote(Note(), "", QByteArray(), "x"), Date(0)));
}

// The pane's next save must not be refused as a conflict with its own write: a stored note is
// reported as saved even when its re-index fails, and the index catches up later.
TEST_F(NoteUseCaseTest, SaveSucceedsWhenOnlyTheReindexFails)
{
    const Note note = notes.createNote(std::nullopt);
    // From here on, writes to the index fail while writes to notes still succeed.
    breakIndexWrites();
    const Note first = NoteUseCase::updatedNote(note, "", QByteArray("{}"), "first words");
    EXPECT_TRUE(notes.save(first, note.updatedAt));
    const Note second = NoteUseCase::updatedNote(first, "", QByteArray("{}"), "second words");
    // The second save expects first's update time and succeeds, which shows that the first write
    // was stored even though its re-index failed.
    EXPECT_TRUE(notes.save(second, first.updatedAt));
    EXPECT_TRUE(index->hasPendingWork());

    // Once index writes work again, the search runs the pending work before the hit is checked.
    repairIndexWrites();
    EXPECT_TRUE(found("second", note.id));
    EXPECT_FALSE(index->hasPendingWork());
}

TEST_F(NoteUseCaseTest, TrashRestoreAndDeleteKeepTheIndexInStep)
{
    // Trashing removes the index row, so the note drops out of search while the trash filter still
    // lists it.
    const Note note = makeNote("trash me", "words");
    notes.moveToTrash(note.id);
    EXPECT_FALSE(found("trash", note.id));
    EXPECT_TRUE(indexRows(note.id).isEmpty());
    EXPECT_EQ(notes.notes(NoteListFilter::trash()).size(), 1);

    notes.restoreFromTrash(note.id);
    EXPECT_TRUE(found("trash", note.id));

    // A permanent delete removes the note, its row and its key row in note_fts_key.
    notes.deletePermanently(note.id);
    EXPECT_FALSE(notes.note(note.id));
    EXPECT_TRUE(indexRows(note.id).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM note_fts_key;")), 0);

    // Both trash and permanent delete accept an unknown ID without throwing.
    EXPECT_NO_THROW(notes.moveToTrash(QUuid::createUuid()));
    EXPECT_NO_THROW(notes.deletePermanently(QUuid::createUuid()));
}

TEST_F(NoteUseCaseTest, MoveReindexesTheFolderName)
{
    const Folder from = folders.createFolder("Alpha", std::nullopt);
    const Folder to = folders.createFolder("Omega", std::nullopt);
    const Note note = makeNote("", "", from.id);
    // Moving re-indexes the note with the new folder's name, so a search for the old name no
    // longer finds it.
    notes.move(note.id, to.id);
    EXPECT_EQ(notes.notes(NoteListFilter::folder(to.id)).size(), 1);
    EXPECT_TRUE(found("omega", note.id));
    EXPECT_FALSE(found("alpha", note.id));
    // Moving out of every folder leaves an empty folder name in the row.
    notes.move(note.id, std::nullopt);
    EXPECT_EQ(indexRows(note.id).value(0).folderName, "");
}

// What an editor still held of a note deleted elsewhere is stored as a new note.
TEST_F(NoteUseCaseTest, RecreatedNoteKeepsContentAndItsFolderWhileThatExists)
{
    const Folder kept = folders.createFolder("kept", std::nullopt);
    const Folder removed = folders.createFolder("removed", std::nullopt);
    // The loop runs once with a folder that survives and once with a folder deleted after the
    // note.
    for (const Folder &folder : {kept, removed}) {
        SCOPED_TRACE(folder.name.toStdString());
        const Note gone = makeNote("사라진", "남은 글", folder.id);
        notes.deletePermanently(gone.id);
        if (folder.id == removed.id)
            folders.deleteFolder(removed.id);

        // The recreated note gets a new ID but keeps the title, text and document. Its folder ID
        // is kept only while that folder still exists and is cleared otherwise.
        const Note created = notes.recreateNote(gone);
        EXPECT_NE(created.id, gone.id);
        EXPECT_EQ(created, *notes.note(created.id));
        EXPECT_EQ(created.title, "사라진");
        EXPECT_EQ(created.plainText, "남은 글");
        EXPECT_EQ(created.documentJSON, gone.documentJSON);
        EXPECT_EQ(created.contentHash, NoteUseCase::contentHash("남은 글"));
        EXPECT_EQ(created.folderID, folder.id == kept.id ? std::optional(kept.id) : std::nullopt);
        EXPECT_TRUE(found("남은", created.id));
    }
}

TEST_F(NoteUseCaseTest, FavoriteDoesNotTouchUpdateTime)
{
    const Note note = makeNote("", "");
    // Marking a favorite leaves updatedAt as it was, so a save that expects the earlier time still
    // matches.
    notes.setFavorite(note.id, true);
    const Note stored = *notes.note(note.id);
    EXPECT_TRUE(stored.isFavorite);
    EXPECT_EQ(stored.updatedAt, note.updatedAt);
    EXPECT_EQ(notes.notes(NoteListFilter::favorites()).size(), 1);
}

TEST_F(NoteUseCaseTest, PurgeRemovesOnlyNotesTrashedBeforeTheCutoff)
{
    const Note live = makeNote("live", "");
    const Note old = makeNote("old", "");
    const Note recent = makeNote("recent", "");
    const Note justNow = makeNote("just now", "");
    notes.moveToTrash(old.id);
    notes.moveToTrash(recent.id);
    // Backdates deleted_at directly in the table, converting days to seconds; for example, 31 days
    // becomes 2,678,400 seconds before now.
    const auto trashedAt = [&](const Note &note, double daysAgo) {
        db->execute(QStringLiteral("UPDATE note SET deleted_at = ? WHERE id = ?;"),
                    {DatabaseValue::date(Date::now().addingSeconds(-daysAgo * 86400)),
                     DatabaseValue::uuid(note.id)});
    };
    trashedAt(old, 31);
    trashedAt(recent, 29);
    // The default cutoff lies between 29 and 31 days: the 31-day note is purged, the 29-day note
    // is kept, and the live note is untouched.
    notes.purgeTrash();
    EXPECT_FALSE(notes.note(old.id));
    EXPECT_TRUE(notes.note(recent.id));
    EXPECT_TRUE(notes.note(live.id));

    notes.moveToTrash(justNow.id);
    trashedAt(justNow, 1.0 / 86400);
    // With a cutoff of zero, the note trashed one second ago is purged along with the 29-day one.
    notes.purgeTrash(0);
    EXPECT_FALSE(notes.note(recent.id));
    EXPECT_FALSE(notes.note(justNow.id));
    EXPECT_TRUE(notes.note(live.id));
}

} // namespace
} // namespace mossleaf
