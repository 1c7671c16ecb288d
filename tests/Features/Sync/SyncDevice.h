#pragma once

#include "Document/EditorDocument.h"
#include "Features/Sync/OneDriveFolderSyncProvider.h"
#include "Features/Sync/OneDriveSyncUseCase.h"
#include "ServiceDatabase.h"
#include "Storage/SQLiteSyncStateRepository.h"

#include <memory>

namespace mossleaf {

// One device: its own database and sync use case over a shared sync folder.
struct SyncDevice
{
    explicit SyncDevice(QString deviceID = QStringLiteral("device-a"))
        : syncStates(std::make_shared<SQLiteSyncStateRepository>(database.db)),
          useCase(database.noteRepository, syncStates, database.index, deviceID),
          deviceID(std::move(deviceID))
    {
    }

    Note createNote(const QString &title, const QString &text)
    {
        const Note created = database.notes.createNote(std::nullopt);
        return save(created, title, text);
    }

    Note save(const Note &note, const QString &title, const QString &text)
    {
        Note updated =
            NoteUseCase::updatedNote(note, title, EditorDocument::fromPlainText(text), text);
        // Whole seconds keep later saves distinct from what a package's date keeps.
        updated.updatedAt = Date(std::floor(note.updatedAt.secondsSince1970()) + 1);
        database.notes.save(updated);
        return updated;
    }

    Note note(const QUuid &id) { return *database.noteRepository->fetchNote(id); }

    OneDriveFolderSyncProvider provider(const QString &root)
    {
        return OneDriveFolderSyncProvider(root, deviceID);
    }

    ServiceDatabase database;
    std::shared_ptr<SQLiteSyncStateRepository> syncStates;
    OneDriveSyncUseCase useCase;
    QString deviceID;
};

// A note both devices synced through the folder, then changed on each side: the local device's
// next sync finds a conflict. Returns the local note.
inline Note makeConflict(SyncDevice &local, SyncDevice &remote, const QString &root,
                         const QString &title)
{
    const Note note = local.createNote(title, "본문");
    OneDriveFolderSyncProvider localProvider(root, local.deviceID);
    local.useCase.sync(note.id, localProvider);
    remote.database.noteRepository->insert(note);
    OneDriveFolderSyncProvider remoteProvider(root, remote.deviceID);
    remote.useCase.sync(note.id, remoteProvider);
    remote.save(remote.note(note.id), "원격 제목", "B 본문");
    remote.useCase.sync(note.id, remoteProvider);
    return local.save(local.note(note.id), title, "A 본문");
}

} // namespace mossleaf
