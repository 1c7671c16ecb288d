/*
 * Tests the note list store that works over real storage, using a database fixture whose notes,
 * tags and search services also back the store. Each test builds tags and tagged notes through the
 * fixture's helpers, calls a store operation and reads its outcome with result(), then checks the
 * services directly. Permanent deletion is checked for which tags it frees, and trash, restore,
 * listing and creation are checked together.
 */
#include "Features/NoteList/StorageNoteListStore.h"

#include "QtPrinters.h"
#include "ServiceDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Inherits the notes, tags and search members from ServiceDatabase, so helpers and the store act
// on the same data.
class StorageNoteListStoreTest : public testing::Test, protected ServiceDatabase
{
protected:
    // Creates an empty note and then replaces its tag set, so an empty list gives an untagged
    // note.
    QUuid noteWithTags(const QList<QUuid> &tagIDs)
    {
        const Note note = notes.createNote(std::nullopt);
        tags.replaceTags(note.id, tagIDs);
        return note.id;
    }

    QUuid tag(const QString &name) { return tags.createTag(name).id; }

    QList<QString> tagNames()
    {
        QList<QString> names;
        for (const Tag &tag : tags.allTags())
            names.append(tag.name);
        return names;
    }

    // Members are built after base classes, so the store's services exist by the time it is
    // constructed.
    StorageNoteListStore store{notes, tags, search};
};

TEST_F(StorageNoteListStoreTest, DeletionRemovesOnlyTagsNoRemainingNoteCarries)
{
    const QUuid onLive = tag(QStringLiteral("live"));
    const QUuid onTrashed = tag(QStringLiteral("trashed"));
    const QUuid shared = tag(QStringLiteral("shared"));
    const QUuid alone = tag(QStringLiteral("alone"));
    // Only first carries alone; shared is also on second, which is deleted with it; live and
    // trashed also sit on notes that remain.
    const QUuid first = noteWithTags({onLive, onTrashed, shared, alone});
    const QUuid second = noteWithTags({shared});
    noteWithTags({onLive});
    const QUuid trashed = noteWithTags({onTrashed});
    notes.moveToTrash(trashed);

    // Deleting first and second frees shared and alone, so removedTag is true and two names are
    // left.
    const NoteBatchOutcome outcome = store.deletePermanently({first, second}).result();
    EXPECT_TRUE(outcome.failedIDs.isEmpty());
    EXPECT_TRUE(outcome.removedTag);
    // A tag on a note in the trash stays, so restoring the note brings it back.
    EXPECT_EQ(tagNames(), (QList<QString>{"live", "trashed"}));
    EXPECT_FALSE(notes.note(first));
    EXPECT_FALSE(notes.note(second));
    // The trashed note still holds its one tag.
    EXPECT_EQ(tags.tags(trashed).size(), 1);
}

TEST_F(StorageNoteListStoreTest, DeletionWithoutFreedTagsReportsNone)
{
    const QUuid kept = tag(QStringLiteral("kept"));
    noteWithTags({kept});
    const QUuid untagged = noteWithTags({});
    const QUuid tagged = noteWithTags({kept});
    // kept is still on the first, untouched note, so neither deleted note frees a tag.
    EXPECT_FALSE(store.deletePermanently({untagged, tagged}).result().removedTag);
    EXPECT_EQ(tagNames(), QList<QString>{"kept"});
}

TEST_F(StorageNoteListStoreTest, SetOperationsActOnEveryNoteAndListsReadSummaries)
{
    const QUuid a = noteWithTags({});
    const QUuid b = noteWithTags({});
    EXPECT_TRUE(store.moveToTrash({a, b}).result().failedIDs.isEmpty());
    // Both notes moved to the trash appear in the trash listing.
    const auto trash = store.notes(NoteListFilter::trash()).result();
    ASSERT_TRUE(trash.succeeded());
    EXPECT_EQ(trash.value->size(), 2);
    EXPECT_TRUE(store.restoreFromTrash({a}).result().failedIDs.isEmpty());
    // After a is restored, only it shows under all, because b is still in the trash.
    EXPECT_EQ(store.notes(NoteListFilter::all()).result().value->size(), 1);

    const NoteSummary created =
        store.createNote(std::nullopt, NoteKind::diagram).result().value.value();
    EXPECT_EQ(created.kind, NoteKind::diagram);
    // The new diagram note heads the all listing.
    EXPECT_EQ(store.notes(NoteListFilter::all()).result().value->first().id, created.id);
}

} // namespace
