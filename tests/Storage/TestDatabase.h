#pragma once

#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SchemaMigrator.h"

#include <QTemporaryDir>
#include <memory>

// A real database file in a fresh temporary folder, migrated to the newest schema unless asked
// otherwise.
struct TestDatabase
{
    enum class Schema { migrated, empty };

    explicit TestDatabase(Schema schema = Schema::migrated)
        : path(folder.filePath(QStringLiteral("Mossleaf.sqlite"))),
          db(std::make_shared<mossleaf::DatabaseManager>(path))
    {
        if (schema == Schema::migrated)
            mossleaf::SchemaMigrator::migrate(*db);
    }

    qint64 count(const QString &sql, const QList<mossleaf::DatabaseValue> &params = {}) const
    {
        return db
            ->query(sql, params,
                    [](const mossleaf::StatementRow &row) { return row.integer(0).value_or(-1); })
            .value(0, -1);
    }

    // A note with every field at its default; its id.
    QUuid insertNote() const
    {
        const mossleaf::Note note;
        mossleaf::SQLiteNoteRepository(db).insert(note);
        return note.id;
    }

    QTemporaryDir folder;
    QString path;
    std::shared_ptr<mossleaf::DatabaseManager> db;
};
