/*
 * Checks that the list read of note summaries agrees with the full note read and with
 * `NoteSummary::of` for every filter and sort order. It also checks that the stored preview source
 * and the shown preview match what `Note` computes from plain text, including awkward texts and
 * very long clusters. Further tests cover the preview being refreshed by full and guarded updates
 * and by trashing. The last one builds a database only up to migration 5, inserts a raw row, and
 * checks that migrating fills in its preview.
 */
#include "Storage/Folder.h"
#include "Storage/SQLiteFolderRepository.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteTagRepository.h"
#include "Storage/SchemaMigrator.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Generic over any list whose elements have an `id`, so both `Note` and `NoteSummary` lists can be
// compared by id order.
QList<QUuid> idsOf(const auto &notes)
{
    QList<QUuid> ids;
    for (const auto &note : notes)
        ids.append(note.id);
    return ids;
}

class NoteSummaryReadTest : public testing::Test
{
protected:
    Note insertNote(const QString &title, const QString &plainText = QStringLiteral("본문"))
    {
        Note note;
        note.title = title;
        note.plainText = plainText;
        note.documentJSON = QByteArray(R"({"type":"doc","content":[]})");
        // Distinct times, so no order depends on how the database breaks a tie.
        note.createdAt = Date(1'700'000'000 + 7919.0 * (m_inserted % 13));
        // Each insert gets an updated time 104729 seconds after the previous one, so the newest
        // insert is first in updated-time order.
        note.updatedAt = Date(1'700'000'000 + 104729.0 * ++m_inserted);
        notes.insert(note);
        return note;
    }

    TestDatabase database;
    SQLiteNoteRepository notes{database.db};
    SQLiteFolderRepository folders{database.db};
    SQLiteTagRepository tags{database.db};

private:
    // Counts inserts and drives both timestamps above.
    int m_inserted = 0;
};

TEST_F(NoteSummaryReadTest, ListsTheSameNotesInTheSameOrderAsTheFullRead)
{
    Folder folder;
    folder.name = QStringLiteral("폴더");
    folders.insert(folder);
    Tag tag;
    tag.name = QStringLiteral("태그");
    tags.insert(tag);

    const QStringList titles{"banana", "Apple", "apple pie", "한글",   "",
                             "Zebra",  "123",   "éclair",    "cherry", "Mango"};
    // The moduli spread states so that each filter has at least one note, which the non-empty
    // assertion relies on. Note 0 is in the folder, favorite, pinned, a diagram, trashed and
    // tagged all at once.
    for (int i = 0; i < 60; ++i) {
        Note note = insertNote(titles.at(i % titles.size()) + QString::number(i),
                               QStringLiteral("줄 %1\n둘째 줄").arg(i));
        note.folderID = i % 3 == 0 ? std::optional(folder.id) : std::nullopt;
        note.isFavorite = i % 4 == 0;
        note.isPinned = i % 7 == 0;
        note.kind = i % 5 == 0 ? NoteKind::diagram : NoteKind::text;
        // Folder, flags and kind are written by a separate update after the insert.
        notes.update(note);
        if (i % 6 == 0)
            notes.moveToTrash(note.id);
        if (i % 2 == 0)
            tags.replaceTags(note.id, {tag.id});
    }

    for (const NoteListFilter &filter :
         {NoteListFilter::all(), NoteListFilter::recent(), NoteListFilter::favorites(),
          NoteListFilter::trash(), NoteListFilter::folder(folder.id),
          NoteListFilter::tag(tag.id)}) {
        for (const NoteSortOrder sort :
             {NoteSortOrder::updatedDescending, NoteSortOrder::createdDescending,
              NoteSortOrder::titleAscending}) {
            const QList<Note> whole = notes.fetchNotes(filter, sort);
            const QList<NoteSummary> summaries = notes.fetchNoteSummaries(filter, sort);
            ASSERT_FALSE(whole.isEmpty());
            // Ids are compared first so that a mismatch names the filter kind and sort before the
            // field-by-field comparison.
            ASSERT_EQ(idsOf(summaries), idsOf(whole))
                << int(filter.kind()) << " sort " << int(sort);
            for (qsizetype i = 0; i < whole.size(); ++i)
                EXPECT_EQ(summaries.at(i), NoteSummary::of(whole.at(i)));
        }
    }
}

TEST_F(NoteSummaryReadTest, PreviewIsTheNotesPreviewForAwkwardTexts)
{
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    const QStringList texts{
        QString(),
        QStringLiteral("  \n\n 첫 줄 \n 둘째 줄 \n"),
        QString(2000, u'\n') + QStringLiteral("아주 아래에서 시작하는 본문"),
        QString(130, u'가'),
        QString(120, u'a') + QString(400, u' ') + u'x',
        QString(100, u'b') + QString(1000, u' '),
        QStringLiteral("a\u0301").repeated(300),
        QStringLiteral("\u00A0\u3000\u2028 공백 문자들 \u205F\t"),
        QStringLiteral("윈도우\r\n줄바꿈\r\n") + QString(200, u'x'),
        family.repeated(10) + QString(200, u'z'),
        QStringLiteral("🙂").repeated(500),
    };
    for (const QString &text : texts) {
        const Note note = insertNote(QStringLiteral("제목"), text);
        // The assertion checks that the first summary is the note just inserted, which has the
        // latest updated time.
        const NoteSummary summary = notes.fetchNoteSummaries(NoteListFilter::all()).first();
        ASSERT_EQ(summary.id, note.id);
        // Reads the `preview_source` column directly, so the stored value is checked separately
        // from the preview derived from it.
        const QString stored =
            database.db
                ->queryFirst(QStringLiteral("SELECT preview_source FROM note WHERE id = ?;"),
                             {DatabaseValue::uuid(note.id)},
                             [](const StatementRow &row) { return *row.text(0); })
                .value();
        EXPECT_EQ(stored, NoteSummary::previewSourceOf(text));
        EXPECT_EQ(summary.previewText, note.previewText()) << text.left(40).toStdString();
    }
}

TEST_F(NoteSummaryReadTest, PreviewOfVeryLongClustersIsCutAndMarked)
{
    // 481 code points hold fewer than 121 of these clusters: the preview cannot be exact, but
    // it never shows half a cluster and says that it was cut.
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    insertNote(QStringLiteral("가족"), family.repeated(200));
    const QString preview = notes.fetchNoteSummaries(NoteListFilter::all()).first().previewText;
    EXPECT_TRUE(preview.endsWith(QChar(0x2026)));
    // The family cluster is 11 UTF-16 units, so a length that is a multiple of 11 before the
    // ellipsis means no cluster was split.
    EXPECT_TRUE(preview.chopped(1).size() % family.size() == 0);
    EXPECT_FALSE(preview.chopped(1).isEmpty());
}

TEST_F(NoteSummaryReadTest, EveryWriteOfThePlainTextRefreshesThePreview)
{
    Note note = insertNote(QStringLiteral("제목"), QStringLiteral("처음"));
    // Reads the preview of the first listed note, the only one in this test.
    const auto preview = [this] {
        return notes.fetchNoteSummaries(NoteListFilter::all()).first().previewText;
    };
    EXPECT_EQ(preview(), QStringLiteral("처음"));

    note.plainText = QStringLiteral("전체 저장");
    notes.update(note);
    EXPECT_EQ(preview(), QStringLiteral("전체 저장"));

    // The autosave's guarded write still reports whether it wrote, trigger or not.
    Note edited = note;
    edited.plainText = QStringLiteral("자동 저장");
    edited.updatedAt = note.updatedAt.addingSeconds(5);
    // The guarded update writes only when the passed time matches the stored one. The later call
    // with `Date(1)` is rejected and leaves the preview as it was.
    EXPECT_TRUE(notes.update(edited, note.updatedAt));
    EXPECT_EQ(preview(), QStringLiteral("자동 저장"));
    edited.plainText = QStringLiteral("늦은 저장");
    EXPECT_FALSE(notes.update(edited, Date(1)));
    EXPECT_EQ(preview(), QStringLiteral("자동 저장"));

    // Moving to trash keeps the preview.
    notes.moveToTrash(note.id);
    EXPECT_EQ(notes.fetchNoteSummaries(NoteListFilter::trash()).first().previewText,
              QStringLiteral("자동 저장"));
}

TEST(NoteSummaryMigrationTest, AnOlderDatabaseUpgradesWithItsPreviews)
{
    // Builds the old schema by hand: each migration step up to version 5 is run and its version
    // recorded. `migrate` then applies only the later steps.
    TestDatabase database(TestDatabase::Schema::empty);
    database.db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (\n    version "
                                        "INTEGER PRIMARY KEY NOT NULL\n);"));
    for (const SchemaMigration &step : SchemaMigrator::migrations()) {
        if (step.version > 5)
            break;
        for (const QString &sql : step.statements)
            database.db->execute(sql);
        database.db->execute(QStringLiteral("INSERT INTO schema_version (version) VALUES (?);"),
                             {DatabaseValue::integer(step.version)});
    }
    Note old;
    old.title = QStringLiteral("예전 메모");
    old.plainText = QStringLiteral("\n예전 본문\n둘째 줄");
    // A raw insert with no preview column, so the preview must come from the migration. Trace: the
    // leading newline is dropped and the two lines are joined by one space.
    database.db->execute(
        QStringLiteral("INSERT INTO note (id, title, document_json, plain_text, created_at, "
                       "updated_at) VALUES (?, ?, x'', ?, 0, 0);"),
        {DatabaseValue::uuid(old.id), DatabaseValue::text(old.title),
         DatabaseValue::text(old.plainText)});

    SchemaMigrator::migrate(*database.db);

    SQLiteNoteRepository notes(database.db);
    const QList<NoteSummary> summaries = notes.fetchNoteSummaries(NoteListFilter::all());
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries.first().previewText, QStringLiteral("예전 본문 둘째 줄"));
    EXPECT_EQ(summaries.first().previewText, old.previewText());
}

} // namespace
