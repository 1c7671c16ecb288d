/*
 * Base fixture for service tests: it reaches notes, tags, search and db through ServiceDatabase
 * and adds helpers that create indexed notes, read a note's note_fts rows, run single-number
 * queries and turn index writes off and back on.
 */
#pragma once

#include "Foundation/UuidText.h"
#include "ServiceDatabase.h"

#include <gtest/gtest.h>

namespace mossleaf {

// The services over a migrated database, with helpers to look into the full-text index.
class UseCaseTestDatabase : public testing::Test, protected ServiceDatabase
{
protected:
    // One note_fts row; NULL columns read as empty strings, and == compares all five fields.
    struct IndexRow
    {
        QString noteID;
        QString title;
        QString body;
        QString tags;
        QString folderName;

        bool operator==(const IndexRow &) const = default;
    };

    // A live text note stored with the given content and indexed.
    Note makeNote(const QString &title, const QString &text,
                  const std::optional<QUuid> &folderID = std::nullopt)
    {
        Note note = notes.createNote(folderID);
        // The content goes onto the created note before save, which stores and indexes it.
        note = NoteUseCase::updatedNote(note, title, QByteArray("{}"), text);
        notes.save(note);
        return note;
    }

    // An empty list means the note has no index row.
    QList<IndexRow> indexRows(const QUuid &noteID)
    {
        return db->query(
            QStringLiteral("SELECT note_id, title, body, tags, folder_name FROM note_fts "
                           "WHERE note_id = ?;"),
            {DatabaseValue::uuid(noteID)}, [](const StatementRow &row) {
                return IndexRow{row.text(0).value_or(QString()), row.text(1).value_or(QString()),
                                row.text(2).value_or(QString()), row.text(3).value_or(QString()),
                                row.text(4).value_or(QString())};
            });
    }

    qint64 count(const QString &sql)
    {
        // Reads the first column of the first row as an integer, for COUNT-style queries.
        return db->query(sql, {}, [](const StatementRow &row) { return *row.int64(0); }).first();
    }

    QList<QUuid> hitIDs(const QList<SearchHit> &hits)
    {
        QList<QUuid> ids;
        for (const SearchHit &hit : hits)
            ids.append(hit.noteID);
        return ids;
    }

    // Makes every index write fail the way a full disk or a damaged index would.
    void breakIndexWrites()
    {
        // TEMP triggers exist only on this connection and abort every insert into, and below every
        // delete from, note_fts_key.
        db->execute(
            QStringLiteral("CREATE TEMP TRIGGER break_index BEFORE INSERT ON main.note_fts_key "
                           "BEGIN SELECT RAISE(ABORT, 'index unavailable'); END;"));
        db->execute(QStringLiteral(
            "CREATE TEMP TRIGGER break_index_removal BEFORE DELETE ON main.note_fts_key "
            "BEGIN SELECT RAISE(ABORT, 'index unavailable'); END;"));
    }

    // Drops both triggers by name, so it expects breakIndexWrites to have run.
    void repairIndexWrites()
    {
        db->execute(QStringLiteral("DROP TRIGGER temp.break_index;"));
        db->execute(QStringLiteral("DROP TRIGGER temp.break_index_removal;"));
    }
};

// Lets gtest print ids in the UuidText form.
inline void PrintTo(const QUuid &id, std::ostream *out)
{
    *out << UuidText::toText(id).toStdString();
}

} // namespace mossleaf
