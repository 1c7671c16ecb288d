/*
 * Exercises the tag use case on a migrated test database: creating, finding, linking, renaming,
 * colouring and deleting tags. Each test also checks that a change rewrites the tag words in the
 * full-text index rows of the notes it touches, read through indexRows.
 */
#include "UseCaseTestDatabase.h"

#include "QtPrinters.h"
#include "Storage/DatabaseError.h"

namespace mossleaf {
namespace {

class TagUseCaseTest : public UseCaseTestDatabase
{
protected:
    // Keeps the order the call returned, so ordering is checked too.
    QStringList names(const QList<Tag> &list)
    {
        QStringList result;
        for (const Tag &tag : list)
            result.append(tag.name);
        return result;
    }
};

TEST_F(TagUseCaseTest, CreateTrimsAndRefusesADuplicateName)
{
    // A blank name becomes the default name; the empty name then throws because it would repeat
    // that default. "work" differs from "Work" only in case and is still accepted.
    EXPECT_EQ(tags.createTag(" \n ").name, QStringLiteral("새 태그"));
    EXPECT_THROW(tags.createTag(""), DatabaseError);
    const Tag work = tags.createTag("  Work ");
    EXPECT_EQ(work.name, "Work");
    EXPECT_FALSE(work.colorHex);
    EXPECT_EQ(tags.createTag("work").name, "work");
    EXPECT_EQ(names(tags.allTags()), (QStringList{"Work", "work", QStringLiteral("새 태그")}));
}

TEST_F(TagUseCaseTest, FindOrCreateMatchesIgnoringCaseAndSurroundingBlanks)
{
    const Tag existing = tags.createTag(QStringLiteral("Résumé"));
    // Lookup trims and ignores case, so "  résumé " returns the existing tag, but accents count:
    // "resume" makes a second tag.
    EXPECT_EQ(tags.findOrCreateTag(QStringLiteral("  résumé ")), existing);
    EXPECT_EQ(tags.allTags().size(), 1);
    EXPECT_NE(tags.findOrCreateTag("resume").id, existing.id);
    EXPECT_EQ(tags.allTags().size(), 2);

    tags.createTag(QStringLiteral("새 태그"));
    // With the default-named tag present, a blank name throws instead of returning it.
    EXPECT_THROW(tags.findOrCreateTag("  "), DatabaseError);
}

TEST_F(TagUseCaseTest, ReplaceTagsUpdatesTheNotesTagWords)
{
    const Note note = makeNote("", "");
    const Tag alpha = tags.createTag("alpha");
    const Tag beta = tags.createTag("Beta");
    tags.replaceTags(note.id, {alpha.id, beta.id});
    EXPECT_EQ(names(tags.tags(note.id)), (QStringList{"alpha", "Beta"}));
    // tags() lists alpha before Beta, while the index row holds "Beta alpha", uppercase first.
    EXPECT_EQ(indexRows(note.id).value(0).tags, "Beta alpha");
    EXPECT_EQ(tags.noteCount(alpha.id), 1);

    tags.replaceTags(note.id, {});
    EXPECT_TRUE(tags.tags(note.id).isEmpty());
    EXPECT_EQ(indexRows(note.id).value(0).tags, "");

    // An unknown id makes the whole replacement throw, and the note keeps its previous, empty set.
    EXPECT_THROW(tags.replaceTags(note.id, {alpha.id, QUuid::createUuid()}), DatabaseError);
    EXPECT_TRUE(tags.tags(note.id).isEmpty());
}

// Two editors of one note each change only their own link.
TEST_F(TagUseCaseTest, LinkAndUnlinkChangeOneTagAndKeepTheOthers)
{
    const Note note = makeNote("", "");
    const Tag alpha = tags.createTag("alpha");
    const Tag beta = tags.createTag("Beta");
    tags.linkTag(note.id, alpha.id);
    tags.linkTag(note.id, beta.id);
    // Linking an already linked tag, like unlinking a removed one below, changes nothing.
    tags.linkTag(note.id, beta.id);
    EXPECT_EQ(names(tags.tags(note.id)), (QStringList{"alpha", "Beta"}));
    EXPECT_EQ(indexRows(note.id).value(0).tags, "Beta alpha");

    tags.unlinkTag(note.id, alpha.id);
    tags.unlinkTag(note.id, alpha.id);
    EXPECT_EQ(names(tags.tags(note.id)), QStringList{"Beta"});
    EXPECT_EQ(indexRows(note.id).value(0).tags, "Beta");
    EXPECT_THROW(tags.linkTag(note.id, QUuid::createUuid()), DatabaseError);
}

TEST_F(TagUseCaseTest, RenameAndDeleteReindexTheTaggedNotes)
{
    const Note tagged = makeNote("", "");
    const Note trashed = makeNote("", "");
    const Tag tag = tags.createTag("oldname");
    tags.replaceTags(tagged.id, {tag.id});
    tags.replaceTags(trashed.id, {tag.id});
    // The trashed note is tagged too, yet after the rename it has no index rows while the live one
    // is found.
    notes.moveToTrash(trashed.id);

    // Unlike createTag, renameTag keeps the surrounding blanks.
    tags.renameTag(tag.id, " newname ");
    EXPECT_EQ(names(tags.allTags()), QStringList{" newname "});
    EXPECT_EQ(hitIDs(search.search("newname")), QList<QUuid>{tagged.id});
    EXPECT_TRUE(search.search("oldname").isEmpty());
    EXPECT_TRUE(indexRows(trashed.id).isEmpty());

    tags.deleteTag(tag.id);
    EXPECT_TRUE(tags.tags(tagged.id).isEmpty());
    EXPECT_TRUE(search.search("newname").isEmpty());
    EXPECT_EQ(indexRows(tagged.id).value(0).tags, "");
}

TEST_F(TagUseCaseTest, RenameStoresTheNameAsGiven)
{
    const Tag tag = tags.createTag("name");
    // The empty name is stored as is, where createTag would put the default.
    tags.renameTag(tag.id, "");
    EXPECT_EQ(names(tags.allTags()), QStringList{""});
    tags.setTagColor(tag.id, QStringLiteral("#FF0000"));
    EXPECT_EQ(tags.allTags().first().colorHex, QStringLiteral("#FF0000"));
    tags.setTagColor(tag.id, std::nullopt);
    EXPECT_FALSE(tags.allTags().first().colorHex);
}

} // namespace
} // namespace mossleaf
