/*
 * Builds a migrated database in a temporary folder with one DatabaseManager that every repository
 * and use case shares. The use cases also share one SearchIndexService. Members are built in
 * declaration order, so directory exists before db asks it for a file path, and each repository
 * exists before the use cases that take it. Migration runs in the constructor body, after all
 * services have been built over the still unmigrated file.
 */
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

#include <QTemporaryDir>
#include <memory>

namespace mossleaf {

// A migrated database file in a temporary folder with every service built over it, as the
// application's bootstrap builds them.
struct ServiceDatabase
{
    ServiceDatabase()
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

    // Declared first so it is built before the database path is taken from it and destroyed after
    // every member below.
    QTemporaryDir directory;
    std::shared_ptr<DatabaseManager> db;
    std::shared_ptr<SQLiteNoteRepository> noteRepository;
    std::shared_ptr<SQLiteFolderRepository> folderRepository;
    std::shared_ptr<SQLiteTagRepository> tagRepository;
    std::shared_ptr<SQLiteNoteRevisionRepository> revisionRepository;
    std::shared_ptr<SearchIndexService> index;
    // Plain members rather than pointers; they hold the shared repositories and index passed to
    // them.
    NoteUseCase notes;
    FolderUseCase folders;
    TagUseCase tags;
    NoteRevisionUseCase revisions;
    SearchUseCase search;
};

} // namespace mossleaf
