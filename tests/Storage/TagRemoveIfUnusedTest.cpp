/*
 * Checks that removeIfUnused deletes a tag only when no note links to it, counting trashed notes
 * as links. The call returns true only when it actually removed the tag, and false when the tag is
 * linked or already gone.
 */
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteTagRepository.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

TEST(TagRemoveIfUnusedTest, RemovesOnlyATagThatNoNoteCarriesTrashedNotesIncluded)
{
    TestDatabase database;
    SQLiteTagRepository tags(database.db);
    SQLiteNoteRepository notes(database.db);
    const QUuid live = database.insertNote();
    const QUuid trashed = database.insertNote();
    notes.moveToTrash(trashed);

    // Tags built with explicit ids and names, and the other fields left at their defaults.
    Tag onLive{QUuid::createUuid(), QStringLiteral("live")};
    Tag onTrashed{QUuid::createUuid(), QStringLiteral("trashed")};
    Tag onNone{QUuid::createUuid(), QStringLiteral("none")};
    for (const Tag &tag : {onLive, onTrashed, onNone})
        tags.insert(tag);
    tags.replaceTags(live, {onLive.id});
    tags.replaceTags(trashed, {onTrashed.id});

    EXPECT_FALSE(tags.removeIfUnused(onLive.id));
    EXPECT_FALSE(tags.removeIfUnused(onTrashed.id));
    EXPECT_TRUE(tags.removeIfUnused(onNone.id));
    // The second call finds nothing left to remove and returns false.
    EXPECT_FALSE(tags.removeIfUnused(onNone.id));
    EXPECT_EQ(tags.fetchAll(), (QList<Tag>{onLive, onTrashed}));
    // The trashed note keeps its tag for the day it is restored.
    EXPECT_EQ(tags.tags(trashed), QList<Tag>{onTrashed});
}

} // namespace
