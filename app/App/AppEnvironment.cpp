/*
 * Assembles the application's object graph. The database is opened and migrated, then
 * repositories, the shared search index and the use cases are built over it. The folder-access
 * service and sync view model are created on the calling storage thread and then moved to the GUI
 * thread. Everything is handed to an AppEnvironment. Only then is background maintenance queued on
 * the storage pool, so a failure earlier in bootstrap leaves no tasks behind.
 */
#include "App/AppEnvironment.h"

#include "App/AppConfig.h"
#include "Features/Sync/OneDriveSyncUseCase.h"
#include "Features/Sync/Views/FileDialogFolderPicker.h"
#include "Foundation/MossleafError.h"
#include "Services/SearchIndexService.h"
#include "Services/StorageExecutor.h"
#include "Services/WidgetSnapshotService.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteFolderRepository.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteNoteRevisionRepository.h"
#include "Storage/SQLiteSyncStateRepository.h"
#include "Storage/SQLiteTagRepository.h"
#include "Storage/SchemaMigrator.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThreadPool>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(bootstrapLog, "com.mossleaf.app.bootstrap")

// Background work of a start: it runs after the start itself on the storage thread, and its
// failures are the user's concern nowhere, so they are only logged.
template <typename Job> void queueBackgroundTask(const char *name, Job job)
{
    StorageExecutor::pool()->start([name, job = std::move(job)] {
        try {
            job();
        } catch (const std::exception &error) {
            qCWarning(bootstrapLog, "%s failed: %s", name,
                      qUtf8Printable(MossleafError::messageOf(error)));
        }
    });
}

// The start runs on the storage thread; the sync objects serve the GUI thread.
template <typename Object> std::unique_ptr<Object> toGuiThread(std::unique_ptr<Object> object)
{
    // The object was created on this calling thread, and Qt's moveToThread must be called from the
    // thread that owns the object.
    object->moveToThread(QCoreApplication::instance()->thread());
    return object;
}

} // namespace

AppEnvironment::AppEnvironment(std::shared_ptr<DatabaseManager> database, NoteUseCase noteUseCase,
                               FolderUseCase folderUseCase, TagUseCase tagUseCase,
                               SearchUseCase searchUseCase, NoteRevisionUseCase revisionUseCase,
                               AttachmentStorage attachmentStorage, KeychainService keychain,
                               std::unique_ptr<FolderAccessService> folderAccessService,
                               std::unique_ptr<OneDriveViewModel> oneDriveViewModel)
    : m_database(std::move(database)), m_noteUseCase(std::move(noteUseCase)),
      m_folderUseCase(std::move(folderUseCase)), m_tagUseCase(std::move(tagUseCase)),
      m_searchUseCase(std::move(searchUseCase)), m_revisionUseCase(std::move(revisionUseCase)),
      m_attachmentStorage(std::move(attachmentStorage)), m_keychain(std::move(keychain)),
      m_folderAccessService(std::move(folderAccessService)),
      m_oneDriveViewModel(std::move(oneDriveViewModel))
{
}

AppEnvironment::~AppEnvironment() = default;

std::shared_ptr<AppEnvironment> AppEnvironment::bootstrap()
{
    // Resolving the path creates the application folder and can throw DirectoryError before
    // anything is opened.
    const QString databasePath = AppConfig::databaseURL();
    auto database = std::make_shared<DatabaseManager>(databasePath);
    // The migration runs before any repository is built, so every repository and the search index
    // work on the current schema.
    SchemaMigrator::migrate(*database);

    auto noteRepository = std::make_shared<SQLiteNoteRepository>(database);
    auto folderRepository = std::make_shared<SQLiteFolderRepository>(database);
    auto tagRepository = std::make_shared<SQLiteTagRepository>(database);
    auto revisionRepository = std::make_shared<SQLiteNoteRevisionRepository>(database);
    auto syncStateRepository = std::make_shared<SQLiteSyncStateRepository>(database);
    // A single search index is shared by the note, folder, tag, search, revision and sync code, so
    // all of them update the same index.
    auto searchIndex = std::make_shared<SearchIndexService>(database);
    NoteUseCase notes(noteRepository, searchIndex);
    const KeychainService keychain(AppConfig::bundleIdentifier());
    auto folderAccess = toGuiThread(std::make_unique<FolderAccessService>(
        keychain, std::make_shared<FileDialogFolderPicker>()));
    // Queued rather than called directly, so restoreSavedFolder runs in the GUI thread's event
    // loop after the move, not here on the storage thread.
    QMetaObject::invokeMethod(folderAccess.get(), &FolderAccessService::restoreSavedFolder,
                              Qt::QueuedConnection);
    // The same identifier goes to the sync use case and to the view model.
    const QString deviceID = AppConfig::deviceID();
    auto oneDrive = toGuiThread(std::make_unique<OneDriveViewModel>(
        folderAccess.get(),
        OneDriveSyncUseCase(noteRepository, syncStateRepository, searchIndex, deviceID), notes,
        deviceID));
    // AttachmentStorage receives the resolver function itself, not a resolved path.
    auto environment = std::make_shared<AppEnvironment>(
        database, notes, FolderUseCase(folderRepository, noteRepository, searchIndex),
        TagUseCase(tagRepository, searchIndex), SearchUseCase(searchIndex),
        NoteRevisionUseCase(revisionRepository, noteRepository, searchIndex),
        AttachmentStorage(&AppConfig::attachmentsDirectory), keychain, std::move(folderAccess),
        std::move(oneDrive));

    // The lambda captures its own copy of the note use case, independent of the environment
    // object.
    queueBackgroundTask("trash purge", [notes] { notes.purgeTrash(); });
    // Configured before the refresh is queued, so that task finds the database already set.
    WidgetSnapshotService::shared().configure(database);
    queueBackgroundTask("widget snapshot refresh",
                        [] { WidgetSnapshotService::shared().refresh(); });
    // The copied shared_ptr keeps the index alive while the task waits in the pool.
    queueBackgroundTask("search index check", [searchIndex] { searchIndex->rebuildIfStale(); });
    return environment;
}

} // namespace mossleaf
