#pragma once

#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/OneDriveViewModel.h"
#include "Services/FolderUseCase.h"
#include "Services/KeychainService.h"
#include "Services/NoteRevisionUseCase.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchUseCase.h"
#include "Services/TagUseCase.h"
#include "Storage/AttachmentStorage.h"

#include <memory>

namespace mossleaf {

class DatabaseManager;

// The composition root: the one database connection, every service built over it and the sync
// model, made once per successful start and handed to the main window. It is the only place that
// reads AppConfig for the layers below: they get their directories and identifiers from here.
class AppEnvironment
{
public:
    AppEnvironment(std::shared_ptr<DatabaseManager> database, NoteUseCase noteUseCase,
                   FolderUseCase folderUseCase, TagUseCase tagUseCase, SearchUseCase searchUseCase,
                   NoteRevisionUseCase revisionUseCase, AttachmentStorage attachmentStorage,
                   KeychainService keychain,
                   std::unique_ptr<FolderAccessService> folderAccessService,
                   std::unique_ptr<OneDriveViewModel> oneDriveViewModel);
    ~AppEnvironment();

    AppEnvironment(const AppEnvironment &) = delete;
    AppEnvironment &operator=(const AppEnvironment &) = delete;

    // Opens and migrates the database in the data folder, builds every service over it and the
    // sync model (living on the GUI thread, which restores the saved sync folder on its next
    // turn), then queues on the storage thread: the purge of notes trashed more than 30 days ago, a
    // widget snapshot refresh (after the snapshot service has the database) and the start-up check
    // of the search index. Blocking: runs on the storage thread. Only the data folder, the open and
    // the migration can fail; their error is thrown unchanged and nothing is queued.
    static std::shared_ptr<AppEnvironment> bootstrap();

    const NoteUseCase &noteUseCase() const { return m_noteUseCase; }
    const FolderUseCase &folderUseCase() const { return m_folderUseCase; }
    const TagUseCase &tagUseCase() const { return m_tagUseCase; }
    const SearchUseCase &searchUseCase() const { return m_searchUseCase; }
    const NoteRevisionUseCase &revisionUseCase() const { return m_revisionUseCase; }
    const std::shared_ptr<DatabaseManager> &database() const { return m_database; }
    // The attachments folder of the data folder, for the editor panes.
    const AttachmentStorage &attachmentStorage() const { return m_attachmentStorage; }
    // The Secret Service items under the application's bundle identifier.
    const KeychainService &keychain() const { return m_keychain; }
    // The one sync model of this start, shared by the window's sidebar and its panes' saves.
    OneDriveViewModel &oneDriveViewModel() const { return *m_oneDriveViewModel; }

private:
    const std::shared_ptr<DatabaseManager> m_database;
    const NoteUseCase m_noteUseCase;
    const FolderUseCase m_folderUseCase;
    const TagUseCase m_tagUseCase;
    const SearchUseCase m_searchUseCase;
    const NoteRevisionUseCase m_revisionUseCase;
    const AttachmentStorage m_attachmentStorage;
    const KeychainService m_keychain;
    // Declared before the model that uses it, so it goes last.
    const std::unique_ptr<FolderAccessService> m_folderAccessService;
    const std::unique_ptr<OneDriveViewModel> m_oneDriveViewModel;
};

} // namespace mossleaf
