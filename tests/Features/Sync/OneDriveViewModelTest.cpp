/*
 * Tests the view model that runs folder sync for device a against a temporary folder that device b
 * also writes to. SetUp picks that folder through the scripted picker. Each test then starts
 * syncAll, syncNoteAfterSave or resolve and waits on the returned future. After that it checks the
 * summary counts, the conflict list, the error message and the per-note sync states. Two of the
 * tests hold a SyncFolderLock on the folder so they can act while a sync is blocked partway
 * through.
 */
#include "Features/Sync/OneDriveViewModel.h"
#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/SyncFolderLock.h"
#include "Features/Sync/SyncProviderError.h"
#include "Foundation/UuidText.h"
#include "ScriptedFolderPicker.h"
#include "Storage/AppError.h"
#include "SyncDevice.h"
#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class OneDriveViewModelTest : public testing::Test
{
protected:
    // The folder has to exist before chooseFolder runs, and the picker must already hold the
    // answer, because chooseFolder asks it straight away.
    void SetUp() override
    {
        QDir().mkpath(root());
        picker->answer = root();
        viewModel.chooseFolder();
        ASSERT_EQ(folders.folderURL(), root());
    }
    // Each test gets a fresh keychain service name, but removing the bookmark account keeps stored
    // entries from piling up across runs.
    void TearDown() override { keychain.remove(FolderAccessService::bookmarkAccount); }

    QString root() const { return m_directory.filePath("sync"); }
    // After the future finishes, processEvents lets queued events run before the test reads the
    // view model's state.
    static void wait(QFuture<void> future)
    {
        ASSERT_TRUE(waitFor([&] { return future.isFinished(); }));
        QCoreApplication::processEvents();
    }
    // Builds the expected summary text with the counts in the order uploaded, downloaded, up to
    // date, conflicts.
    static QString summary(int uploaded, int downloaded, int upToDate, int conflicts)
    {
        return QStringLiteral("업로드 %1개 · 다운로드 %2개 · 최신 상태 %3개 · 충돌 %4개")
            .arg(uploaded)
            .arg(downloaded)
            .arg(upToDate)
            .arg(conflicts);
    }
    Note conflictingNote(const QString &title) { return makeConflict(a, b, root(), title); }

    QTemporaryDir m_directory;
    SyncDevice a{QStringLiteral("device-a")};
    SyncDevice b{QStringLiteral("device-b")};
    // The random UUID suffix keeps the stored folder bookmark of one run away from every other
    // run.
    KeychainService keychain{QStringLiteral("com.mossleaf.test.sync.") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces)};
    std::shared_ptr<ScriptedFolderPicker> picker = std::make_shared<ScriptedFolderPicker>();
    FolderAccessService folders{keychain, picker, [](const QString &) { return true; }};
    // The view model works on device a's use case, notes and ID, so a is the local side and b
    // plays the other device.
    OneDriveViewModel viewModel{&folders, a.useCase, a.database.notes, a.deviceID};
};

TEST_F(OneDriveViewModelTest, RunCountsOutcomesAndListsConflicts)
{
    // An empty store gives an all-zero summary, which shows a run with nothing to do still records
    // its summary.
    wait(viewModel.syncAll());
    EXPECT_EQ(viewModel.lastSyncSummary(), summary(0, 0, 0, 0));
    EXPECT_FALSE(viewModel.isSyncing());

    // The setup below yields one conflict, one new note to upload, two notes that b edited
    // (downloads) and three notes already synced and untouched. That gives summary(1, 2, 3, 1).
    const Note conflict = conflictingNote("충돌");
    a.createNote("새 노트", "올릴 것");
    for (int i = 0; i < 2; ++i) {
        const Note shared = a.createNote(QStringLiteral("받을 %1").arg(i), "본문");
        OneDriveFolderSyncProvider provider(root(), a.deviceID);
        a.useCase.sync(shared.id, provider);
        b.database.noteRepository->insert(shared);
        OneDriveFolderSyncProvider other(root(), b.deviceID);
        b.useCase.sync(shared.id, other);
        b.save(b.note(shared.id), shared.title, "B가 고침");
        b.useCase.sync(shared.id, other);
    }
    for (int i = 0; i < 3; ++i) {
        const Note settled = a.createNote(QStringLiteral("그대로 %1").arg(i), "본문");
        OneDriveFolderSyncProvider provider(root(), a.deviceID);
        a.useCase.sync(settled.id, provider);
    }
    // A trashed note is left out of the run, so it adds to no count and gets no sync state.
    const Note trashed = a.createNote("휴지통", "본문");
    a.database.notes.moveToTrash(trashed.id);

    QFuture<void> run = viewModel.syncAll();
    // isSyncing is already true right after the call returns, before the work is done.
    EXPECT_TRUE(viewModel.isSyncing());
    wait(run);
    EXPECT_EQ(viewModel.lastSyncSummary(), summary(1, 2, 3, 1));
    ASSERT_EQ(viewModel.conflicts().size(), 1);
    EXPECT_EQ(viewModel.conflicts().first().noteID, conflict.id);
    EXPECT_FALSE(viewModel.errorMessage());
    EXPECT_FALSE(a.syncStates->fetchState(trashed.id));
}

TEST_F(OneDriveViewModelTest, RunStopsAtTheFirstFailure)
{
    QList<Note> notes;
    for (int i = 0; i < 5; ++i)
        notes.append(a.createNote(QStringLiteral("노트 %1").arg(i), "본문"));
    wait(viewModel.syncAll());
    const std::optional<QString> previous = viewModel.lastSyncSummary();

    // Listed newest first, so notes[2] is third. Every other note gets a local edit to upload;
    // the third's package is torn with no local edit that could mend it.
    const Date base = Date::now().addingSeconds(10);
    for (int i = 0; i < 5; ++i) {
        Note edited = a.note(notes[i].id);
        if (i != 2)
            edited.title += QStringLiteral(" 고침");
        edited.updatedAt = base.addingSeconds(i);
        a.database.notes.save(edited);
    }
    const QString third = UuidText::toText(notes[2].id);
    // Writing only "{" leaves document.json as broken JSON.
    QFile body(root() + "/" + third + ".mossleaf/document.json");
    ASSERT_TRUE(body.open(QIODevice::WriteOnly | QIODevice::Truncate));
    body.write("{");
    body.close();

    wait(viewModel.syncAll());
    EXPECT_EQ(viewModel.errorMessage(), SyncProviderError::corrupted(third).message());
    // A failed run keeps the summary of the last run that succeeded.
    EXPECT_EQ(viewModel.lastSyncSummary(), previous);
    EXPECT_FALSE(viewModel.isSyncing());
    auto uploadedNow = [&](int i) {
        return a.syncStates->fetchState(notes[i].id)->lastSyncedUpdatedAt ==
               a.note(notes[i].id).updatedAt;
    };
    EXPECT_TRUE(uploadedNow(4));
    EXPECT_TRUE(uploadedNow(3));
    EXPECT_FALSE(uploadedNow(1));
    EXPECT_FALSE(uploadedNow(0));
}

TEST_F(OneDriveViewModelTest, UnchangedNotesAreSettledByTheirMetadataAlone)
{
    QList<Note> notes;
    for (int i = 0; i < 3; ++i)
        notes.append(a.createNote(QStringLiteral("노트 %1").arg(i), "본문"));
    wait(viewModel.syncAll());
    // The first run uploads all three notes, so every later run compares against stored sync
    // states.
    EXPECT_EQ(viewModel.lastSyncSummary(), summary(3, 0, 0, 0));

    // A body the run would refuse if it read it: an unchanged note is settled without reading.
    QFile body(root() + "/" + UuidText::toText(notes[0].id) + ".mossleaf/document.json");
    ASSERT_TRUE(body.open(QIODevice::WriteOnly | QIODevice::Truncate));
    body.write("{");
    body.close();
    // Another device changes only the title of one note and only the body of another.
    OneDriveFolderSyncProvider other(root(), b.deviceID);
    for (int i = 1; i < 3; ++i) {
        b.database.noteRepository->insert(a.note(notes[i].id));
        // b's freshly inserted copy matches the folder, so its first sync reports upToDate before
        // the edit.
        EXPECT_EQ(b.useCase.sync(notes[i].id, other), SyncOutcome::upToDate());
        const Note shared = b.note(notes[i].id);
        b.save(shared, i == 1 ? QStringLiteral("B 제목") : shared.title,
               i == 1 ? shared.plainText : QStringLiteral("B 본문"));
        EXPECT_EQ(b.useCase.sync(notes[i].id, other), SyncOutcome::uploaded());
    }

    wait(viewModel.syncAll());
    // notes[0] counts as up to date even though its body is broken JSON. The two notes b changed
    // count as downloads whether b changed the title or the body.
    EXPECT_EQ(viewModel.lastSyncSummary(), summary(0, 2, 1, 0));
    EXPECT_EQ(a.note(notes[1].id).title, "B 제목");
    EXPECT_EQ(a.note(notes[2].id).plainText, "B 본문");
    wait(viewModel.syncAll());
    EXPECT_EQ(viewModel.lastSyncSummary(), summary(0, 0, 3, 0));
    EXPECT_FALSE(viewModel.errorMessage());
}

TEST_F(OneDriveViewModelTest, WithoutAFolderOnlyTheMessageChanges)
{
    conflictingNote("충돌");
    wait(viewModel.syncAll());
    const std::optional<QString> previous = viewModel.lastSyncSummary();
    // After clearFolder, the run below only sets the message. The summary and the conflict list
    // from the run before stay as they were.
    viewModel.clearFolder();
    wait(viewModel.syncAll());
    EXPECT_EQ(viewModel.errorMessage(), QStringLiteral("먼저 동기화할 폴더를 선택하세요."));
    EXPECT_EQ(viewModel.lastSyncSummary(), previous);
    EXPECT_EQ(viewModel.conflicts().size(), 1);
    // Resolving without a folder leaves the conflict listed.
    wait(viewModel.resolve(viewModel.conflicts().first(), SyncConflictResolution::keepLocal));
    EXPECT_EQ(viewModel.conflicts().size(), 1);
}

TEST_F(OneDriveViewModelTest, AfterSaveSyncsAddEachConflictOnce)
{
    const Note first = conflictingNote("첫째");
    const Note second = conflictingNote("둘째");
    wait(viewModel.syncNoteAfterSave(first.id));
    // Syncing the same conflicting note twice still lists it once, and the entries keep the order
    // the conflicts were found in.
    wait(viewModel.syncNoteAfterSave(first.id));
    wait(viewModel.syncNoteAfterSave(second.id));
    ASSERT_EQ(viewModel.conflicts().size(), 2);
    EXPECT_EQ(viewModel.conflicts()[0].noteID, first.id);
    EXPECT_EQ(viewModel.conflicts()[1].noteID, second.id);
    EXPECT_FALSE(viewModel.errorMessage());

    // A missing note fails silently.
    wait(viewModel.syncNoteAfterSave(QUuid::createUuid()));
    EXPECT_FALSE(viewModel.errorMessage());
}

TEST_F(OneDriveViewModelTest, WaitingAfterSaveSyncsCoalesce)
{
    const Note note = a.createNote("제목", "본문");
    QList<QFuture<void>> futures;
    {
        // Held here, the worker waits inside its first sync while the saves pile up.
        const SyncFolderLock lock(root());
        const Note other = a.createNote("먼저", "본문");
        futures.append(viewModel.syncNoteAfterSave(other.id));
        // The wait gives the worker time to take the first sync and block on the lock.
        QTest::qWait(100);
        for (int i = 0; i < 3; ++i)
            futures.append(viewModel.syncNoteAfterSave(note.id));
        // The first save of note waits in the queue. The two saves after it finish at once, folded
        // into the one that is waiting.
        EXPECT_FALSE(futures[1].isFinished());
        EXPECT_TRUE(futures[2].isFinished());
        EXPECT_TRUE(futures[3].isFinished());
    }
    for (const QFuture<void> &future : futures)
        wait(future);
    EXPECT_EQ(a.note(note.id).syncState, SyncState::synced);
}

TEST_F(OneDriveViewModelTest, ResolvingRemovesEveryEntryOfTheNote)
{
    const Note note = conflictingNote("충돌");
    // syncAll and the after-save sync both find the same conflict, yet only one entry remains.
    wait(viewModel.syncAll());
    wait(viewModel.syncNoteAfterSave(note.id));
    ASSERT_EQ(viewModel.conflicts().size(), 1);
    const SyncConflict conflict = viewModel.conflicts().first();

    // The remote changed after the user looked: nothing written, the fresh version listed.
    b.save(b.note(note.id), "원격 제목", "B 새 본문");
    OneDriveFolderSyncProvider other(root(), b.deviceID);
    b.useCase.sync(note.id, other);
    // b changed the remote after the conflict was listed, so resolving with the stale entry writes
    // nothing. It sets the conflict message and lists the entry again with b's new text.
    wait(viewModel.resolve(conflict, SyncConflictResolution::keepLocal));
    EXPECT_EQ(viewModel.errorMessage(), AppError::syncConflict().message());
    ASSERT_EQ(viewModel.conflicts().size(), 1);
    EXPECT_EQ(viewModel.conflicts().first().remotePlainText, QStringLiteral("B 새 본문"));

    wait(viewModel.resolve(viewModel.conflicts().first(), SyncConflictResolution::keepLocal));
    EXPECT_TRUE(viewModel.conflicts().isEmpty());
    // The second resolve succeeds and empties the list, but the message from the refused attempt
    // is still set.
    EXPECT_EQ(viewModel.errorMessage(), AppError::syncConflict().message());
    // b now downloads A's kept text, which shows keepLocal wrote the local version to the folder.
    EXPECT_EQ(b.useCase.sync(note.id, other), SyncOutcome::downloaded());
    EXPECT_EQ(b.note(note.id).plainText, QStringLiteral("A 본문"));
}

TEST_F(OneDriveViewModelTest, AVanishedFolderAsksForReselection)
{
    a.createNote("제목", "본문");
    QDir(root()).removeRecursively();
    wait(viewModel.syncAll());
    // A missing folder is reported as an expired bookmark and marks the folder for reselection.
    EXPECT_EQ(viewModel.errorMessage(), AppError::securityBookmarkExpired().message());
    EXPECT_TRUE(folders.needsReselection());
    // The run does not recreate the removed folder.
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(OneDriveViewModelTest, NoteDeletedAfterTheListingIsSkipped)
{
    QList<Note> notes;
    for (int i = 0; i < 3; ++i)
        notes.append(a.createNote(QStringLiteral("노트 %1").arg(i), "본문"));
    QFuture<void> run;
    {
        // The run lists the notes, then waits for the folder; the last one goes meanwhile.
        const SyncFolderLock lock(root());
        run = viewModel.syncAll();
        QTest::qWait(200);
        a.database.notes.deletePermanently(notes.first().id);
    }
    wait(run);
    EXPECT_FALSE(viewModel.errorMessage()) << viewModel.errorMessage()->toStdString();
    // The deleted note is skipped without an error, and only the two remaining uploads are
    // counted.
    EXPECT_EQ(viewModel.lastSyncSummary(), summary(2, 0, 0, 0));
}

} // namespace
} // namespace mossleaf
