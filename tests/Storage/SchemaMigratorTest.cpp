/*
 * Tests SchemaMigrator on real database files. The tests check that steps are numbered 1 to n
 * without gaps, that a new database gets every table and index, and that migrate runs only the
 * steps newer than the highest stored version. They also check that a failing step is rolled back
 * together with its version row, so a later run resumes there. applyFirstSteps rebuilds an older
 * database by running a step's statements and inserting its version row directly, without the
 * migrator. storedVersions, versionsUpTo and hasObject read back the state that the assertions
 * compare.
 */
#include "Storage/SchemaMigrator.h"
#include "Storage/DatabaseError.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

QList<qint64> storedVersions(DatabaseManager &db)
{
    return db.query(QStringLiteral("SELECT version FROM schema_version ORDER BY version;"), {},
                    [](const StatementRow &row) { return *row.integer(0); });
}

// For example, versionsUpTo(3) gives {1, 2, 3}; a first above last gives an empty list.
QList<qint64> versionsUpTo(qint64 last, qint64 first = 1)
{
    QList<qint64> versions;
    for (qint64 version = first; version <= last; ++version)
        versions.append(version);
    return versions;
}

bool hasObject(const TestDatabase &database, const QString &type, const QString &name)
{
    // True only when sqlite_master has exactly one object of that type and name.
    return database.count(
               QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?;"),
               {DatabaseValue::text(type), DatabaseValue::text(name)}) == 1;
}

// Applies the first `count` steps the way an older build of the application would have.
void applyFirstSteps(DatabaseManager &db, int count)
{
    // Creates the version table itself, since the migrator is not involved here.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (\n    version INTEGER "
                              "PRIMARY KEY NOT NULL\n);"));
    for (int index = 0; index < count; ++index) {
        const SchemaMigration &step = SchemaMigrator::migrations().at(index);
        for (const QString &sql : step.statements)
            db.execute(sql);
        db.execute(QStringLiteral("INSERT INTO schema_version (version) VALUES (?);"),
                   {DatabaseValue::integer(step.version)});
    }
}

TEST(SchemaMigratorTest, StepsAreOrderedAndTheFirstFourAreTheOriginalSchema)
{
    const QList<SchemaMigration> &steps = SchemaMigrator::migrations();
    ASSERT_GE(steps.size(), 4);
    // Version equals position plus one, so the versions run 1, 2, 3 and so on with no gaps or
    // repeats.
    for (int index = 0; index < steps.size(); ++index)
        EXPECT_EQ(steps.at(index).version, index + 1);
    EXPECT_EQ(SchemaMigrator::latestVersion(), steps.last().version);
    EXPECT_EQ(steps.at(0).statements.size(), 6);
    EXPECT_EQ(steps.at(1).statements.size(), 6);
    EXPECT_EQ(steps.at(2).statements.size(), 1);
    // Step 4 adds the note kind column with a default of 'text'.
    EXPECT_EQ(steps.at(3).statements,
              QStringList{"ALTER TABLE note ADD COLUMN kind TEXT NOT NULL DEFAULT 'text';"});
}

TEST(SchemaMigratorTest, NewDatabaseGetsEveryTableAndIndex)
{
    TestDatabase database;
    for (const char *table : {"schema_version", "folder", "note", "tag", "note_tag",
                              "note_revision", "note_sync_state", "note_fts"})
        EXPECT_TRUE(hasObject(database, "table", QString::fromLatin1(table))) << table;
    for (const char *index : {"idx_note_folder", "idx_note_updated_at", "idx_note_deleted_at",
                              "idx_folder_parent", "idx_note_tag_tag", "idx_note_revision_note"})
        EXPECT_TRUE(hasObject(database, "index", QString::fromLatin1(index))) << index;
    EXPECT_EQ(storedVersions(*database.db), versionsUpTo(SchemaMigrator::latestVersion()));
}

TEST(SchemaMigratorTest, RunsOnlyTheStepsNewerThanTheStoredVersion)
{
    TestDatabase database(TestDatabase::Schema::empty);
    applyFirstSteps(*database.db, 2);
    // Were step 1 run again it would bring this index back.
    database.db->execute(QStringLiteral("DROP INDEX idx_note_folder;"));

    SchemaMigrator::migrate(*database.db);

    // The index stays dropped, so steps 1 and 2 were skipped while the later steps ran.
    EXPECT_FALSE(hasObject(database, "index", "idx_note_folder"));
    EXPECT_TRUE(hasObject(database, "table", "note_sync_state"));
    EXPECT_EQ(storedVersions(*database.db), versionsUpTo(SchemaMigrator::latestVersion()));
}

TEST(SchemaMigratorTest, UpToDateOrNewerDatabaseReceivesNoStep)
{
    TestDatabase database;
    EXPECT_NO_THROW(SchemaMigrator::migrate(*database.db));
    EXPECT_EQ(storedVersions(*database.db), versionsUpTo(SchemaMigrator::latestVersion()));

    TestDatabase newer(TestDatabase::Schema::empty);
    // A count of zero only creates the version table.
    applyFirstSteps(*newer.db, 0);
    // A version above any known step; migrate must leave such a database alone, not even creating
    // the note table.
    const qint64 future = SchemaMigrator::latestVersion() + 10;
    newer.db->execute(QStringLiteral("INSERT INTO schema_version (version) VALUES (?);"),
                      {DatabaseValue::integer(future)});
    EXPECT_NO_THROW(SchemaMigrator::migrate(*newer.db));
    EXPECT_FALSE(hasObject(newer, "table", "note"));
    EXPECT_EQ(storedVersions(*newer.db), QList<qint64>{future});
}

TEST(SchemaMigratorTest, NoteWrittenBeforeTheKindColumnReadsAsText)
{
    TestDatabase database(TestDatabase::Schema::empty);
    // Stops before step 4, so the note row below is written before the kind column exists.
    applyFirstSteps(*database.db, 3);
    database.db->execute(
        QStringLiteral("INSERT INTO note (id, document_json, created_at, updated_at) VALUES "
                       "('6F9619FF-8B86-D011-B42D-00C04FC964FF', x'', 0, 0);"));

    SchemaMigrator::migrate(*database.db);

    const auto kinds = database.db->query(QStringLiteral("SELECT kind FROM note;"), {},
                                          [](const StatementRow &row) { return *row.text(0); });
    // The column default fills in the row that already existed.
    EXPECT_EQ(kinds, QList<QString>{"text"});
}

TEST(SchemaMigratorTest, FailingStepIsRolledBackWithItsVersionRow)
{
    TestDatabase database(TestDatabase::Schema::empty);
    applyFirstSteps(*database.db, 3);
    // Adding the column ahead of time makes step 4 fail.
    database.db->execute(QStringLiteral("ALTER TABLE note ADD COLUMN kind TEXT;"));

    try {
        SchemaMigrator::migrate(*database.db);
        FAIL() << "the duplicate column went unnoticed";
    } catch (const DatabaseError &error) {
        // SQLite notices the duplicate column while compiling the ALTER TABLE.
        EXPECT_EQ(error.kind(), DatabaseError::Kind::prepareFailed);
        EXPECT_EQ(error.text(), "duplicate column name: kind");
    }
    // Versions stay 1 to 3, so step 4's version row went away together with its failed statement.
    EXPECT_EQ(storedVersions(*database.db), versionsUpTo(3));

    // The next start picks up at the first step that is not recorded.
    database.db->execute(QStringLiteral("ALTER TABLE note DROP COLUMN kind;"));
    // With the clash gone, the same call applies step 4 and everything after it.
    SchemaMigrator::migrate(*database.db);
    EXPECT_EQ(storedVersions(*database.db), versionsUpTo(SchemaMigrator::latestVersion()));
}

TEST(SchemaMigratorTest, StepFailingHalfwayLeavesNoneOfItsStatementsAndResumesLater)
{
    TestDatabase database(TestDatabase::Schema::empty);
    // A table holding the name of step 1's first index: its two tables are made, then the
    // index fails.
    database.db->execute(QStringLiteral("CREATE TABLE idx_note_folder (x);"));

    try {
        SchemaMigrator::migrate(*database.db);
        FAIL() << "the name clash went unnoticed";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.text(), "there is already a table named idx_note_folder");
    }
    // Step 1's tables were created before its index failed, yet none remain, so the whole step was
    // rolled back.
    EXPECT_FALSE(hasObject(database, "table", "folder"));
    EXPECT_FALSE(hasObject(database, "table", "note"));
    EXPECT_FALSE(hasObject(database, "table", "tag"));
    // Not even version 1 is recorded.
    EXPECT_TRUE(storedVersions(*database.db).isEmpty());

    database.db->execute(QStringLiteral("DROP TABLE idx_note_folder;"));
    SchemaMigrator::migrate(*database.db);
    EXPECT_TRUE(hasObject(database, "index", "idx_note_folder"));
    EXPECT_TRUE(hasObject(database, "table", "note_sync_state"));
    EXPECT_EQ(storedVersions(*database.db), versionsUpTo(SchemaMigrator::latestVersion()));
}

} // namespace
