/*
 * Tests SQLiteNoteRevisionRepository, which stores versions of a note's document and text with a
 * reason and a creation time. Notes come from TestDatabase::insertNote so that each revision has a
 * parent row. insertRevision writes a revision whose document and text embed its time, and times
 * lists the fetchRevisions results as seconds. The tests cover newest-first reads, reason text,
 * refused inserts, pruning to the newest N per note, ordering of equal times, removal together
 * with the note, and mapping of damaged rows.
 */
#include "Storage/SQLiteNoteRevisionRepository.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseError.h"
#include "Storage/SQLiteNoteRepository.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class SQLiteNoteRevisionRepositoryTest : public testing::Test
{
protected:
    // Embeds createdAt in the document and the text so that revisions differ from one another.
    NoteRevision insertRevision(const QUuid &noteID, double createdAt,
                                NoteRevisionReason reason = NoteRevisionReason::periodicEdit)
    {
        NoteRevision revision;
        revision.noteID = noteID;
        revision.documentJSON = QByteArray("{\"at\":") + QByteArray::number(createdAt) + "}";
        revision.plainText = QStringLiteral("text at %1").arg(createdAt);
        revision.reason = reason;
        revision.createdAt = Date(createdAt);
        revisions.insert(revision);
        return revision;
    }

    // Creation times in fetchRevisions order, as plain seconds for numeric comparison.
    QList<double> times(const QUuid &noteID)
    {
        QList<double> result;
        for (const NoteRevision &revision : revisions.fetchRevisions(noteID))
            result.append(revision.createdAt.secondsSince1970());
        return result;
    }

    // Constructed before the repositories, since members initialize in declaration order.
    TestDatabase database;
    SQLiteNoteRepository notes{database.db};
    SQLiteNoteRevisionRepository revisions{database.db};
};

TEST_F(SQLiteNoteRevisionRepositoryTest, RevisionsReadBackEqualNewestFirst)
{
    const QUuid note = database.insertNote();
    EXPECT_TRUE(revisions.fetchRevisions(note).isEmpty());
    // An unknown revision id gives an empty result.
    EXPECT_FALSE(revisions.fetchRevision(QUuid::createUuid()));

    QList<NoteRevision> inserted;
    const QList<NoteRevisionReason> reasons = allNoteRevisionReasons();
    for (int index = 0; index < reasons.size(); ++index)
        inserted.prepend(insertRevision(note, 1700000000.5 + index, reasons.at(index)));
    EXPECT_EQ(revisions.fetchRevisions(note), inserted);
    EXPECT_EQ(revisions.fetchRevision(inserted.last().id), inserted.last());

    // A revision with only its note id set and every other field at its default also reads back
    // equal.
    NoteRevision empty;
    empty.noteID = note;
    revisions.insert(empty);
    EXPECT_EQ(revisions.fetchRevision(empty.id), empty);
}

TEST_F(SQLiteNoteRevisionRepositoryTest, ReasonsUseTheirCaseNamesAsRawText)
{
    // There are seven reasons, and parsing matches the exact case names only, so ManualSnapshot is
    // not recognised.
    EXPECT_EQ(allNoteRevisionReasons().size(), 7);
    EXPECT_EQ(toString(NoteRevisionReason::beforeLLMReplace), "beforeLLMReplace");
    EXPECT_EQ(noteRevisionReasonFromString(u"beforeConflictResolution"),
              NoteRevisionReason::beforeConflictResolution);
    EXPECT_FALSE(noteRevisionReasonFromString(u"ManualSnapshot"));
}

TEST_F(SQLiteNoteRevisionRepositoryTest, InsertRefusesMissingNotesAndDuplicateIds)
{
    const QUuid note = database.insertNote();
    const NoteRevision revision = insertRevision(note, 1);
    // A duplicate id and an unknown note both throw, and only the first revision stays stored.
    EXPECT_THROW(revisions.insert(revision), DatabaseError);
    NoteRevision orphan = revision;
    orphan.id = QUuid::createUuid();
    orphan.noteID = QUuid::createUuid();
    EXPECT_THROW(revisions.insert(orphan), DatabaseError);
    EXPECT_EQ(revisions.fetchRevisions(note), QList<NoteRevision>{revision});
}

TEST_F(SQLiteNoteRevisionRepositoryTest, PruneKeepsTheNewestOfOneNoteOnly)
{
    const QUuid note = database.insertNote();
    const QUuid other = database.insertNote();
    for (int index = 1; index <= 25; ++index)
        insertRevision(note, index);
    for (int index = 1; index <= 3; ++index)
        insertRevision(other, index);

    const struct
    {
        qint64 keep;
        qsizetype remaining;
    } steps[] = {{-1, 25}, {30, 25}, {25, 25}, {20, 20}, {20, 20}, {1, 1}, {0, 0}};
    for (const auto &[keep, remaining] : steps) {
        revisions.prune(note, keep);
        const QList<double> left = times(note);
        ASSERT_EQ(left.size(), remaining) << keep;
        if (!left.isEmpty()) {
            EXPECT_EQ(left.first(), 25) << keep;
            EXPECT_EQ(left.last(), 25 - remaining + 1) << keep;
        }
    }
    // Pruning note never touches the three revisions of other.
    EXPECT_EQ(times(other), (QList<double>{3, 2, 1}));
}

// Two revisions can share a creation time (a saved version right before an AI change);
// the later one is still the newer, when listed and when pruned.
TEST_F(SQLiteNoteRevisionRepositoryTest, RevisionsOfTheSameInstantKeepTheirOrder)
{
    const QUuid note = database.insertNote();
    const NoteRevision older = insertRevision(note, 5, NoteRevisionReason::manualSnapshot);
    const NoteRevision newer = insertRevision(note, 5, NoteRevisionReason::beforeLLMReplace);
    // Both revisions are at time 5. newer, inserted second, is listed first and is the one prune
    // keeps.
    EXPECT_EQ(revisions.fetchRevisions(note), (QList<NoteRevision>{newer, older}));
    revisions.prune(note, 1);
    EXPECT_EQ(revisions.fetchRevisions(note), QList<NoteRevision>{newer});
}

TEST_F(SQLiteNoteRevisionRepositoryTest, DeletingTheNoteRemovesItsRevisions)
{
    const QUuid note = database.insertNote();
    insertRevision(note, 1);
    insertRevision(note, 2);
    // Permanently deleting the note leaves no rows in note_revision at all.
    notes.deletePermanently(note);
    EXPECT_TRUE(revisions.fetchRevisions(note).isEmpty());
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM note_revision;")), 0);
}

TEST_F(SQLiteNoteRevisionRepositoryTest, UnknownReasonsReadAsPeriodicEditAndBadIdsFail)
{
    const QUuid note = database.insertNote();
    for (const QString &reason :
         {QStringLiteral("'PeriodicEdit'"), QStringLiteral("'manualsnapshot'"),
          QStringLiteral("''"), QStringLiteral("NULL")}) {
        // Columns fed to the mapper are id, note id, document, plain text, reason and created
        // time.
        const QList<NoteRevision> mapped = database.db->query(
            QStringLiteral("SELECT ?, ?, NULL, NULL, ") + reason + QStringLiteral(", NULL;"),
            {DatabaseValue::uuid(QUuid::createUuid()), DatabaseValue::uuid(note)},
            &SQLiteNoteRevisionRepository::revision);
        ASSERT_EQ(mapped.size(), 1);
        // Wrong-case, empty and NULL reasons all read as periodicEdit, and NULL document and text
        // read as empty.
        EXPECT_EQ(mapped.first().reason, NoteRevisionReason::periodicEdit) << reason.toStdString();
        EXPECT_TRUE(mapped.first().documentJSON.isEmpty());
        EXPECT_TRUE(mapped.first().plainText.isEmpty());
    }

    const QString good = UuidText::toText(QUuid::createUuid());
    // A non-uuid in either the id or the note id fails the mapper.
    for (const auto &[id, noteID] :
         {std::pair{QStringLiteral("bad"), good}, std::pair{good, QStringLiteral("bad")}}) {
        EXPECT_THROW(database.db->query(QStringLiteral("SELECT ?, ?, x'', '', 'periodicEdit', 0;"),
                                        {DatabaseValue::text(id), DatabaseValue::text(noteID)},
                                        &SQLiteNoteRevisionRepository::revision),
                     AppError);
    }
    insertRevision(note, 1);
    database.db->execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    // Stores a revision with id x next to the valid revision of the same note.
    database.db->execute(QStringLiteral("INSERT INTO note_revision (id, note_id, document_json, "
                                        "reason, created_at) VALUES ('x', ?, x'', 'a', 2);"),
                         {DatabaseValue::uuid(note)});
    // One bad row makes the whole fetchRevisions call throw.
    EXPECT_THROW(revisions.fetchRevisions(note), AppError);
}

} // namespace
