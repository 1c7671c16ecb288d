#pragma once

#include "Services/FolderUseCase.h"
#include "Services/NoteRevisionUseCase.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchIndexService.h"
#include "Services/SearchUseCase.h"
#include "Services/TagUseCase.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteFolderRepository.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteNoteRevisionRepository.h"
#include "Storage/SQLiteTagRepository.h"
#include "Storage/SchemaMigrator.h"
#include "Storage/UuidText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {

// A migrated database file in a temporary folder with every service built over it, as the
// application's bootstrap builds them.
class UseCaseTestDatabase : public testing::Test
{
protected:
    struct IndexRow
    {
        QString noteID;
        QString title;
        QString body;
        QString tags;
        QString folderName;

        bool operator==(const IndexRow &) const = default;
    };

    UseCaseTestDatabase()
        : db(std::make_shared<DatabaseManager>(directory.filePath("Mossleaf.sqlite"))),
          noteRepository(std::make_shared<SQLiteNoteRepository>(db)),
          folderRepository(std::make_shared<SQLiteFolderRepository>(db)),
          tagRepository(std::make_shared<SQLiteTagRepository>(db)),
          revisionRepository(std::make_shared<SQLiteNoteRevisionRepository>(db)),
          index(std::make_shared<SearchIndexService>(db)), notes(noteRepository, index),
          folders(folderRepository, noteRepository, index), tags(tagRepository, index),
          revisions(revisionRepository, noteRepository, index), search(index)
    {
        SchemaMigrator::migrate(*db);
    }

    // A live text note stored with the given content and indexed.
    Note makeNote(const QString &title, const QString &text,
                  const std::optional<QUuid> &folderID = std::nullopt)
    {
        Note note = notes.createNote(folderID);
        note = NoteUseCase::updatedNote(note, title, QByteArray("{}"), text);
        notes.save(note);
        return note;
    }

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
        db->execute(
            QStringLiteral("CREATE TEMP TRIGGER break_index BEFORE INSERT ON main.note_fts_key "
                           "BEGIN SELECT RAISE(ABORT, 'index unavailable'); END;"));
        db->execute(QStringLiteral(
            "CREATE TEMP TRIGGER break_index_removal BEFORE DELETE ON main.note_fts_key "
            "BEGIN SELECT RAISE(ABORT, 'index unavailable'); END;"));
    }

    void repairIndexWrites()
    {
        db->execute(QStringLiteral("DROP TRIGGER temp.break_index;"));
        db->execute(QStringLiteral("DROP TRIGGER temp.break_index_removal;"));
    }

    QTemporaryDir directory;
    std::shared_ptr<DatabaseManager> db;
    std::shared_ptr<SQLiteNoteRepository> noteRepository;
    std::shared_ptr<SQLiteFolderRepository> folderRepository;
    std::shared_ptr<SQLiteTagRepository> tagRepository;
    std::shared_ptr<SQLiteNoteRevisionRepository> revisionRepository;
    std::shared_ptr<SearchIndexService> index;
    NoteUseCase notes;
    FolderUseCase folders;
    TagUseCase tags;
    NoteRevisionUseCase revisions;
    SearchUseCase search;
};

inline void PrintTo(const QUuid &id, std::ostream *out)
{
    *out << UuidText::toText(id).toStdString();
}

} // namespace mossleaf
