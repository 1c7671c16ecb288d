/*
 * Tests SQLiteTagRepository over a fresh migrated database. The tests cover tag order, name
 * uniqueness, rename and colour updates, the note links set by replaceTags, note counts and
 * reading damaged rows. insertTag stores a tag and returns it as built, so the tests can compare
 * it with what fetchAll and tags(note) read back. names reduces a list to its names for order
 * checks. The note repository is used only to trash or permanently delete notes and then watch
 * what happens to their links.
 */
#include "Storage/SQLiteTagRepository.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseError.h"
#include "Storage/SQLiteNoteRepository.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class SQLiteTagRepositoryTest : public testing::Test
{
protected:
    Tag insertTag(const QString &name, const std::optional<QString> &color = {})
    {
        Tag tag;
        tag.name = name;
        tag.colorHex = color;
        tags.insert(tag);
        return tag;
    }

    static QList<QString> names(const QList<Tag> &list)
    {
        QList<QString> result;
        for (const Tag &tag : list)
            result.append(tag.name);
        return result;
    }

    TestDatabase database;
    SQLiteTagRepository tags{database.db};
    SQLiteNoteRepository notes{database.db};
};

TEST_F(SQLiteTagRepositoryTest, TagsReadBackEqualInNocaseNameOrder)
{
    EXPECT_TRUE(tags.fetchAll().isEmpty());
    const Tag gamma = insertTag(QStringLiteral("gamma"));
    const Tag korean = insertTag(QStringLiteral("한글"), QStringLiteral("#00FF00"));
    const Tag beta = insertTag(QStringLiteral("Beta"), QStringLiteral("#112233"));
    const Tag alpha = insertTag(QStringLiteral("alpha"));
    const Tag digit = insertTag(QStringLiteral("1st"));
    // Expected order: the digit first, then ASCII letters regardless of case, with "Beta" between
    // "alpha" and "gamma", and the Hangul name last.
    EXPECT_EQ(tags.fetchAll(), (QList<Tag>{digit, alpha, beta, gamma, korean}));
    // Usable in sets: a tag read back is the same element as the one inserted.
    const QSet<Tag> set{alpha, beta};
    // Index 1 is alpha read back from the database; finding it in the set shows hashing and
    // equality agree for stored tags.
    EXPECT_TRUE(set.contains(tags.fetchAll().at(1)));
    // Same id and name but a different colour is not in the set, so equality includes colorHex.
    EXPECT_FALSE(set.contains(Tag{alpha.id, alpha.name, QStringLiteral("#000")}));
    // Every inserted tag gets a positive created_at.
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM tag WHERE created_at > 0;")), 5);
}

TEST_F(SQLiteTagRepositoryTest, NamesAreUniqueByExactText)
{
    const Tag work = insertTag(QStringLiteral("Work"));
    // Uniqueness is by exact text, so "work" may sit beside "Work".
    EXPECT_NO_THROW(insertTag(QStringLiteral("work")));
    try {
        insertTag(QStringLiteral("Work"));
        FAIL() << "stored a second tag named Work";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::stepFailed);
        EXPECT_EQ(error.text(), "UNIQUE constraint failed: tag.name");
    }
    const Tag other = insertTag(QStringLiteral("other"));
    // Renaming into a name another tag holds fails, yet renaming a tag to its own name succeeds.
    EXPECT_THROW(tags.rename(other.id, QStringLiteral("Work")), DatabaseError);
    EXPECT_NO_THROW(tags.rename(work.id, QStringLiteral("Work")));
    EXPECT_EQ(names(tags.fetchAll()), (QList<QString>{"other", "Work", "work"}));
}

TEST_F(SQLiteTagRepositoryTest, RenameAndColourChangeOnlyTheirTag)
{
    const Tag tag = insertTag(QStringLiteral("tag"), QStringLiteral("#123456"));
    const Tag untouched = insertTag(QStringLiteral("untouched"), QStringLiteral("#654321"));
    tags.rename(tag.id, QStringLiteral("renamed"));
    tags.setColor(tag.id, std::nullopt);
    EXPECT_EQ(tags.fetchAll(), (QList<Tag>{Tag{tag.id, "renamed", std::nullopt}, untouched}));
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM tag WHERE color_hex IS NULL;")),
              1);
    // setColor stores any text as given; nothing checks that it is a colour.
    tags.setColor(tag.id, QStringLiteral("not a colour"));
    EXPECT_EQ(tags.fetchAll().first().colorHex, "not a colour");

    // Rename, setColor and remove on an unknown id change nothing and throw nothing.
    const QUuid missing = QUuid::createUuid();
    EXPECT_NO_THROW(tags.rename(missing, QStringLiteral("x")));
    EXPECT_NO_THROW(tags.setColor(missing, std::nullopt));
    EXPECT_NO_THROW(tags.remove(missing));
    EXPECT_EQ(tags.fetchAll().size(), 2);
}

TEST_F(SQLiteTagRepositoryTest, ReplaceTagsSetsExactlyTheListedTags)
{
    const QUuid note = database.insertNote();
    const Tag a = insertTag(QStringLiteral("a"));
    const Tag b = insertTag(QStringLiteral("B"));
    const Tag c = insertTag(QStringLiteral("c"));
    EXPECT_TRUE(tags.tags(note).isEmpty());

    // The order of the given ids does not matter: tags(note) returns a before c.
    tags.replaceTags(note, {c.id, a.id});
    EXPECT_EQ(tags.tags(note), (QList<Tag>{a, c}));
    // Each call replaces the whole set rather than adding to it, and an empty list removes every
    // link.
    tags.replaceTags(note, {b.id});
    EXPECT_EQ(tags.tags(note), QList<Tag>{b});
    tags.replaceTags(note, {});
    EXPECT_TRUE(tags.tags(note).isEmpty());
}

TEST_F(SQLiteTagRepositoryTest, FailedReplaceKeepsThePreviousLinks)
{
    const QUuid note = database.insertNote();
    const Tag a = insertTag(QStringLiteral("a"));
    const Tag b = insertTag(QStringLiteral("b"));
    tags.replaceTags(note, {a.id});

    // Three ways for replaceTags to fail: an unknown tag id, the same tag twice (the note/tag pair
    // is unique), and an unknown note id.
    const struct
    {
        QUuid noteID;
        QList<QUuid> tagIDs;
        QString message;
    } cases[] = {
        {note, {b.id, QUuid::createUuid()}, "FOREIGN KEY constraint failed"},
        {note, {b.id, b.id}, "UNIQUE constraint failed: note_tag.note_id, note_tag.tag_id"},
        {QUuid::createUuid(), {a.id}, "FOREIGN KEY constraint failed"},
    };
    for (const auto &[noteID, tagIDs, message] : cases) {
        try {
            tags.replaceTags(noteID, tagIDs);
            ADD_FAILURE() << message.toStdString();
        } catch (const DatabaseError &error) {
            EXPECT_EQ(error.kind(), DatabaseError::Kind::stepFailed);
            EXPECT_EQ(error.text(), message);
        }
        // After every failure the original note still has exactly tag a, so the delete and inserts
        // of a replace fall or stand together.
        EXPECT_EQ(tags.tags(note), QList<Tag>{a});
    }
}

TEST_F(SQLiteTagRepositoryTest, NoteCountSkipsTrashedNotesAndDeletingUnlinks)
{
    const Tag tag = insertTag(QStringLiteral("tag"));
    const QUuid live = database.insertNote();
    const QUuid trashed = database.insertNote();
    tags.replaceTags(live, {tag.id});
    tags.replaceTags(trashed, {tag.id});
    notes.moveToTrash(trashed);
    // The trashed note is left out of the count, though tags(trashed) still lists its tag.
    EXPECT_EQ(tags.noteCount(tag.id), 1);
    EXPECT_EQ(tags.tags(trashed), QList<Tag>{tag});
    notes.moveToTrash(live);
    EXPECT_EQ(tags.noteCount(tag.id), 0);
    EXPECT_EQ(tags.noteCount(QUuid::createUuid()), 0);

    // Removing the tag also removes its links, and permanently deleting a note removes that note's
    // links.
    tags.remove(tag.id);
    EXPECT_TRUE(tags.tags(live).isEmpty());
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM note_tag;")), 0);

    const Tag kept = insertTag(QStringLiteral("kept"));
    tags.replaceTags(live, {kept.id});
    notes.deletePermanently(live);
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM note_tag;")), 0);
}

TEST_F(SQLiteTagRepositoryTest, DamagedIdFailsTheReadAndNullsTakeDefaults)
{
    // Mapping a literal row whose name and colour are NULL gives an empty name and no colour.
    const QList<Tag> mapped = database.db->query(
        QStringLiteral("SELECT '6F9619FF-8B86-D011-B42D-00C04FC964FF', NULL, NULL;"), {},
        &SQLiteTagRepository::tag);
    ASSERT_EQ(mapped.size(), 1);
    EXPECT_TRUE(mapped.first().name.isEmpty());
    EXPECT_FALSE(mapped.first().colorHex);

    const QUuid note = database.insertNote();
    insertTag(QStringLiteral("good"));
    // Raw SQL stores a tag whose id cannot be parsed and links it to the note, bypassing the
    // repository.
    database.db->execute(
        QStringLiteral("INSERT INTO tag (id, name, created_at) VALUES ('bad id', 'bad', 0);"));
    database.db->execute(
        QStringLiteral("INSERT INTO note_tag (note_id, tag_id) VALUES (?, 'bad id');"),
        {DatabaseValue::uuid(note)});
    // Both reads throw on the damaged row instead of skipping it.
    EXPECT_THROW(tags.fetchAll(), AppError);
    EXPECT_THROW(tags.tags(note), AppError);
}

} // namespace
