/*
 * Drives the sync use case end to end between two simulated devices, each a SyncDevice with its
 * own database and device ID, sharing one folder on disk through the folder provider.
 * HookedProvider records each document passed to upload and can run one callback after an upload
 * or download, which lets tests save a note in the middle of a sync. Tests create and edit notes
 * on one device and move them to the other by syncing or by sharing. They then check the outcome
 * kind, the stored notes and the per-note sync records. Conflicts returned by sync are fed back
 * into resolve to check each resolution.
 */
#include "Features/Sync/SyncProviderError.h"
#include "Foundation/UuidText.h"
#include "Storage/AppError.h"
#include "SyncDevice.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The folder provider with hooks that run inside its operations, as a pane saving mid-sync.
class HookedProvider : public OneDriveFolderSyncProvider
{
public:
    using OneDriveFolderSyncProvider::OneDriveFolderSyncProvider;

    // The document is recorded before it is forwarded, so a call that throws is still counted in
    // uploads.
    void upload(const SyncDocument &document) override
    {
        uploads.append(document);
        OneDriveFolderSyncProvider::upload(document);
        // std::exchange clears the hook before calling it, so it runs only once, and a hook that
        // starts another upload does not fire itself again.
        if (afterUpload)
            std::exchange(afterUpload, nullptr)();
    }
    SyncDocument download(const QString &id) override
    {
        // The hook runs after the package has been read but before the use case receives the
        // document.
        SyncDocument document = OneDriveFolderSyncProvider::download(id);
        if (afterDownload)
            std::exchange(afterDownload, nullptr)();
        return document;
    }

    QList<SyncDocument> uploads;
    std::function<void()> afterUpload;
    std::function<void()> afterDownload;
};

class OneDriveSyncUseCaseTest : public testing::Test
{
protected:
    QString root() const { return m_directory.filePath("sync"); }
    void SetUp() override { QDir().mkpath(root()); }

    // A new provider per call starts with no recorded uploads and no hooks. Tests that inspect
    // uploads or set hooks keep their own instance instead of using sync().
    HookedProvider provider(SyncDevice &device) { return HookedProvider(root(), device.deviceID); }
    SyncOutcome sync(SyncDevice &device, const QUuid &id)
    {
        HookedProvider hooked = provider(device);
        return device.useCase.sync(id, hooked);
    }
    // The note as it arrives on the other device, outside any of its folders.
    static void share(SyncDevice &device, Note note)
    {
        // The receiving device holds the note outside any folder, and the note's other fields stay
        // as they were on the sending device.
        note.folderID.reset();
        device.database.noteRepository->insert(note);
    }
    QString packageFile(const QUuid &id, const char *name) const
    {
        return root() + "/" + UuidText::toText(id) + ".mossleaf/" + name;
    }

    QTemporaryDir m_directory;
    // Two devices with distinct IDs; most tests sync them through the same root.
    SyncDevice a{QStringLiteral("device-a")};
    SyncDevice b{QStringLiteral("device-b")};
};

TEST_F(OneDriveSyncUseCaseTest, FirstSyncUploadsThenNothingChanges)
{
    const Note note = a.createNote("제목", "본문");
    HookedProvider first = provider(a);
    EXPECT_EQ(a.useCase.sync(note.id, first), SyncOutcome::uploaded());
    ASSERT_EQ(first.uploads.size(), 1);
    // A note never synced before is uploaded with no base revision and with the uploading device's
    // ID.
    EXPECT_FALSE(first.uploads.first().baseRevision);
    EXPECT_EQ(first.uploads.first().deviceID, QStringLiteral("device-a"));
    EXPECT_EQ(a.note(note.id).syncState, SyncState::synced);
    const NoteSyncState state = *a.syncStates->fetchState(note.id);
    // The sync record keeps the updatedAt of the version that was synced and the device that wrote
    // the package.
    EXPECT_EQ(state.lastSyncedUpdatedAt, note.updatedAt);
    EXPECT_EQ(state.remoteDeviceID, QStringLiteral("device-a"));

    HookedProvider second = provider(a);
    // Nothing changed on either side, so no upload happens and the record is untouched.
    EXPECT_EQ(a.useCase.sync(note.id, second), SyncOutcome::upToDate());
    EXPECT_TRUE(second.uploads.isEmpty());
    EXPECT_EQ(*a.syncStates->fetchState(note.id), state);

    const Note edited = a.save(a.note(note.id), "제목", "고친 본문");
    HookedProvider third = provider(a);
    EXPECT_EQ(a.useCase.sync(note.id, third), SyncOutcome::uploaded());
    // After an edit, the upload names the last synced content hash as its base revision.
    EXPECT_EQ(third.uploads.first().baseRevision, state.lastSyncedContentHash);
    EXPECT_EQ(third.uploads.first().contentHash, edited.contentHash);
}

// Every kind of edit the package carries reaches the other device, and stays settled there.
TEST_F(OneDriveSyncUseCaseTest, EditsOfTitleBodyOrFormattingTravel)
{
    struct Case
    {
        const char *name;
        std::function<void(SyncDevice &, const Note &)> edit;
    };
    const Case cases[] = {
        {"text", [](SyncDevice &d, const Note &n) { d.save(n, n.title, "새 본문"); }},
        {"title only", [](SyncDevice &d, const Note &n) { d.save(n, "새 제목", n.plainText); }},
        {"formatting only",
         [](SyncDevice &d, const Note &n) {
             // Changes only the document JSON by adding a bold mark, with the title and plain text
             // untouched, and moves updatedAt forward one second.
             Note bold = n;
             bold.documentJSON.replace("\"text\":\"본문\"",
                                       "\"marks\":[{\"type\":\"bold\"}],\"text\":\"본문\"");
             ASSERT_NE(bold.documentJSON, n.documentJSON);
             bold.updatedAt = n.updatedAt.addingSeconds(1);
             d.database.notes.save(bold);
         }},
    };
    for (const Case &testCase : cases) {
        const Note note = a.createNote("제목", "본문");
        ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());
        // The copy on b is marked notSynced; its first sync finds equal content and settles
        // without a transfer.
        Note copy = note;
        copy.syncState = SyncState::notSynced;
        b.database.noteRepository->insert(copy);
        ASSERT_EQ(sync(b, note.id), SyncOutcome::upToDate()) << testCase.name;

        testCase.edit(a, a.note(note.id));
        EXPECT_EQ(sync(a, note.id), SyncOutcome::uploaded()) << testCase.name;
        EXPECT_EQ(sync(b, note.id), SyncOutcome::downloaded()) << testCase.name;
        const Note there = b.note(note.id);
        const Note here = a.note(note.id);
        EXPECT_EQ(there.title, here.title) << testCase.name;
        EXPECT_EQ(there.documentJSON, here.documentJSON) << testCase.name;
        // A downloaded note is marked as coming from OneDrive and as synced.
        EXPECT_EQ(there.source, NoteSource::oneDrive);
        EXPECT_EQ(there.syncState, SyncState::synced);
        // After the transfer both devices settle, so neither side sends the edit back.
        EXPECT_EQ(sync(b, note.id), SyncOutcome::upToDate()) << testCase.name;
        EXPECT_EQ(sync(a, note.id), SyncOutcome::upToDate()) << testCase.name;
    }
}

TEST_F(OneDriveSyncUseCaseTest, DownloadKeepsLocalPlaceAndFlags)
{
    const QUuid folder = a.database.folders.createFolder("폴더", std::nullopt).id;
    Note note = a.createNote("제목", "본문");
    // The folder and favorite flag are local to a; the download below replaces title and body but
    // keeps them, along with createdAt.
    a.database.notes.move(note.id, folder);
    a.database.notes.setFavorite(note.id, true);
    note = a.note(note.id);
    ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());
    share(b, note);
    ASSERT_EQ(sync(b, note.id), SyncOutcome::upToDate());
    b.save(b.note(note.id), "원격 제목", "원격 본문");
    ASSERT_EQ(sync(b, note.id), SyncOutcome::uploaded());

    EXPECT_EQ(sync(a, note.id), SyncOutcome::downloaded());
    const Note applied = a.note(note.id);
    EXPECT_EQ(applied.title, QStringLiteral("원격 제목"));
    EXPECT_EQ(applied.plainText, QStringLiteral("원격 본문"));
    // The content hash is recomputed from the downloaded text.
    EXPECT_EQ(applied.contentHash, NoteUseCase::contentHash("원격 본문"));
    EXPECT_EQ(applied.folderID, folder);
    EXPECT_TRUE(applied.isFavorite);
    EXPECT_EQ(applied.createdAt, note.createdAt);
    // The search index sees the downloaded body.
    EXPECT_EQ(a.database.search.search("원격 본문").size(), 1);
}

TEST_F(OneDriveSyncUseCaseTest, BothSidesChangedDecidesByContent)
{
    const Note note = a.createNote("제목", "본문");
    ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());
    share(b, note);
    ASSERT_EQ(sync(b, note.id), SyncOutcome::upToDate());

    // The same edit on both sides settles without a transfer.
    b.save(b.note(note.id), "제목", "같은 본문");
    ASSERT_EQ(sync(b, note.id), SyncOutcome::uploaded());
    const Note same = a.save(a.note(note.id), "제목", "같은 본문");
    // Marks the note's state as error at the current updatedAt, to show that settling on equal
    // content updates the record but leaves this state as it is.
    a.database.noteRepository->setSyncStatus(note.id, NoteSource::local, SyncState::error,
                                             same.updatedAt);
    HookedProvider settle = provider(a);
    EXPECT_EQ(a.useCase.sync(note.id, settle), SyncOutcome::upToDate());
    EXPECT_TRUE(settle.uploads.isEmpty());
    EXPECT_EQ(a.syncStates->fetchState(note.id)->lastSyncedUpdatedAt, same.updatedAt);
    EXPECT_EQ(a.note(note.id).syncState, SyncState::error);

    // Different edits conflict, write nothing and are found again.
    b.save(b.note(note.id), "제목", "B의 본문");
    ASSERT_EQ(sync(b, note.id), SyncOutcome::uploaded());
    const Note local = a.save(a.note(note.id), "A 제목", "A의 본문");
    const std::optional<NoteSyncState> stateBefore = a.syncStates->fetchState(note.id);
    const SyncOutcome outcome = sync(a, note.id);
    ASSERT_EQ(outcome.kind, SyncOutcome::Kind::conflict);
    const SyncConflict &conflict = *outcome.conflict;
    EXPECT_EQ(conflict.localTitle, QStringLiteral("A 제목"));
    EXPECT_EQ(conflict.localPlainText, QStringLiteral("A의 본문"));
    EXPECT_EQ(conflict.localUpdatedAt, local.updatedAt);
    EXPECT_EQ(conflict.remoteTitle, QStringLiteral("제목"));
    EXPECT_EQ(conflict.remotePlainText, QStringLiteral("B의 본문"));
    // A conflict writes nothing: the note and its sync record are exactly as before.
    EXPECT_EQ(a.note(note.id), local);
    EXPECT_EQ(a.syncStates->fetchState(note.id), stateBefore);
    // Syncing again reports the same conflict.
    EXPECT_EQ(sync(a, note.id), outcome);
}

TEST_F(OneDriveSyncUseCaseTest, CopiesNeverSyncedTogetherConflictWhenTheyDiffer)
{
    const Note note = a.createNote("제목", "본문");
    Note other = note;
    other.plainText = QStringLiteral("다른");
    other.documentJSON = EditorDocument::fromPlainText(other.plainText).jsonData();
    // Both devices hold the same id with different bodies and no sync record, so the second device
    // gets a conflict instead of an overwrite.
    b.database.noteRepository->insert(other);
    ASSERT_EQ(sync(b, note.id), SyncOutcome::uploaded());
    EXPECT_EQ(sync(a, note.id).kind, SyncOutcome::Kind::conflict);
}

TEST_F(OneDriveSyncUseCaseTest, ResolutionsWriteTheChosenVersion)
{
    const QUuid folder = a.database.folders.createFolder("폴더", std::nullopt).id;
    // Builds a fresh note in a folder on a, gives it a remote edit from b and a local edit on a,
    // and returns the conflict a's sync reports.
    auto conflictOn = [&](const QString &remoteTitle) {
        Note note = a.createNote("제목", "본문");
        a.database.notes.move(note.id, folder);
        note = a.note(note.id);
        EXPECT_EQ(sync(a, note.id), SyncOutcome::uploaded());
        share(b, note);
        EXPECT_EQ(sync(b, note.id), SyncOutcome::upToDate());
        b.save(b.note(note.id), remoteTitle, "원격");
        EXPECT_EQ(sync(b, note.id), SyncOutcome::uploaded());
        a.save(a.note(note.id), "로컬", "로컬 본문");
        const SyncOutcome outcome = sync(a, note.id);
        EXPECT_EQ(outcome.kind, SyncOutcome::Kind::conflict);
        return *outcome.conflict;
    };

    const SyncConflict local = conflictOn("원격 제목");
    HookedProvider keepLocal = provider(a);
    a.useCase.resolve(local, SyncConflictResolution::keepLocal, keepLocal);
    // keepLocal uploads without a base revision.
    EXPECT_FALSE(keepLocal.uploads.first().baseRevision);
    EXPECT_EQ(sync(b, local.noteID), SyncOutcome::downloaded());
    EXPECT_EQ(b.note(local.noteID).plainText, QStringLiteral("로컬 본문"));
    EXPECT_EQ(sync(a, local.noteID), SyncOutcome::upToDate());

    const SyncConflict remote = conflictOn("원격 제목");
    HookedProvider keepRemote = provider(a);
    a.useCase.resolve(remote, SyncConflictResolution::keepRemote, keepRemote);
    EXPECT_EQ(a.note(remote.noteID).plainText, QStringLiteral("원격"));
    EXPECT_EQ(sync(a, remote.noteID), SyncOutcome::upToDate());

    const SyncConflict both = conflictOn(QString());
    // The note is moved to trash before keepBoth; the NoteListFilter::all listing below still
    // finds the copy.
    a.database.notes.moveToTrash(both.noteID);
    HookedProvider keepBoth = provider(a);
    a.useCase.resolve(both, SyncConflictResolution::keepBoth, keepBoth);
    const QList<Note> copies = a.database.notes.notes(NoteListFilter::all());
    const auto copy = std::find_if(copies.begin(), copies.end(), [](const Note &n) {
        // The copy's title is the remote title, which is empty here, followed by the suffix.
        return n.title == QStringLiteral(" (원격 버전)");
    });
    ASSERT_NE(copy, copies.end());
    EXPECT_EQ(copy->folderID, folder);
    EXPECT_EQ(copy->plainText, QStringLiteral("원격"));
    EXPECT_EQ(copy->source, NoteSource::oneDrive);
    // The copy lands in the original's folder, is marked as from OneDrive, and has no sync record
    // of its own.
    EXPECT_FALSE(a.syncStates->fetchState(copy->id));
    EXPECT_EQ(sync(b, both.noteID), SyncOutcome::downloaded());
    // The original keeps the local body and is uploaded, so b then downloads it.
    EXPECT_EQ(b.note(both.noteID).plainText, QStringLiteral("로컬 본문"));
}

TEST_F(OneDriveSyncUseCaseTest, KeepLocalOverwritesOnlyTheVersionTheConflictShowed)
{
    const Note note = a.createNote("제목", "본문");
    ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());
    share(b, note);
    ASSERT_EQ(sync(b, note.id), SyncOutcome::upToDate());
    b.save(b.note(note.id), "제목", "B 첫째");
    ASSERT_EQ(sync(b, note.id), SyncOutcome::uploaded());
    a.save(a.note(note.id), "제목", "A 본문");
    const SyncConflict shown = *sync(a, note.id).conflict;

    // A newer remote version arrives after the conflict was shown, so resolving the old conflict
    // with keepLocal is refused with syncConflict and uploads nothing.
    b.save(b.note(note.id), "제목", "B 둘째, 아무도 못 본 판");
    ASSERT_EQ(sync(b, note.id), SyncOutcome::uploaded());
    HookedProvider stale = provider(a);
    try {
        a.useCase.resolve(shown, SyncConflictResolution::keepLocal, stale);
        FAIL();
    } catch (const AppError &error) {
        EXPECT_EQ(error.kind(), AppError::Kind::syncConflict);
    }
    EXPECT_TRUE(stale.uploads.isEmpty());
    const SyncOutcome fresh = sync(a, note.id);
    ASSERT_EQ(fresh.kind, SyncOutcome::Kind::conflict);
    // A fresh sync shows the newer remote version instead.
    EXPECT_EQ(fresh.conflict->remotePlainText, QStringLiteral("B 둘째, 아무도 못 본 판"));
}

TEST_F(OneDriveSyncUseCaseTest, FailuresWriteNothing)
{
    try {
        // A note id unknown to the database fails as documentCorrupted.
        sync(a, QUuid::createUuid());
        FAIL();
    } catch (const AppError &error) {
        EXPECT_EQ(error.kind(), AppError::Kind::documentCorrupted);
    }

    const Note note = a.createNote("제목", "본문");
    HookedProvider keepRemote = provider(a);
    // A conflict with empty fields for a note that has no package: keepRemote fails as notFound
    // and leaves the note unchanged.
    const SyncConflict conflict{note.id, "", "", Date(), "", "", Date(), ""};
    try {
        a.useCase.resolve(conflict, SyncConflictResolution::keepRemote, keepRemote);
        FAIL();
    } catch (const SyncProviderError &error) {
        EXPECT_EQ(error.kind(), SyncProviderError::Kind::notFound);
    }
    EXPECT_EQ(a.note(note.id), note);

    // A text body that is not a document is corrupted, not an emptied note.
    ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());
    const QString metadata = packageFile(note.id, "metadata.json");
    QFile file(metadata);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    // Dropping documentHash leaves the body unchecked against metadata, and the new title makes
    // the remote side differ; the truncated JSON body written below must still fail the sync
    // rather than empty the note.
    object.remove("documentHash");
    object.insert("title", "바뀐 제목");
    QFile::remove(metadata);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    file.close();
    QFile body(packageFile(note.id, "document.json"));
    ASSERT_TRUE(body.open(QIODevice::WriteOnly | QIODevice::Truncate));
    body.write("{\"type\":");
    body.close();
    const Note before = a.note(note.id);
    EXPECT_THROW(sync(a, note.id), SyncProviderError);
    EXPECT_EQ(a.note(note.id), before);
}

TEST_F(OneDriveSyncUseCaseTest, SavesMadeDuringASyncAreNeverUndone)
{
    const Note note = a.createNote("제목", "본문");
    HookedProvider upload = provider(a);
    Note saved;
    // The hook saves while the upload is in progress. The use case must not mark that newer save
    // as synced or overwrite it, so the next sync uploads it.
    upload.afterUpload = [&] { saved = a.save(a.note(note.id), "제목", "업로드 중 저장"); };
    EXPECT_EQ(a.useCase.sync(note.id, upload), SyncOutcome::uploaded());
    EXPECT_EQ(a.note(note.id), saved);
    EXPECT_EQ(a.note(note.id).syncState, SyncState::notSynced);
    EXPECT_EQ(sync(a, note.id), SyncOutcome::uploaded());

    share(b, a.note(note.id));
    ASSERT_EQ(sync(b, note.id), SyncOutcome::upToDate());
    b.save(b.note(note.id), "제목", "원격 편집");
    ASSERT_EQ(sync(b, note.id), SyncOutcome::uploaded());
    HookedProvider download = provider(a);
    // A local save during the download turns the pending download into a conflict, and the saved
    // version stays in place.
    download.afterDownload = [&] { saved = a.save(a.note(note.id), "제목", "내려받는 중 저장"); };
    const SyncOutcome outcome = a.useCase.sync(note.id, download);
    EXPECT_EQ(outcome.kind, SyncOutcome::Kind::conflict);
    EXPECT_EQ(a.note(note.id), saved);
}

TEST_F(OneDriveSyncUseCaseTest, LastSyncRecordsBelongToTheirFolder)
{
    const Note note = a.createNote("제목", "본문");
    ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());

    // Another folder holding a different copy: the record of the first one does not count.
    const QString otherRoot = m_directory.filePath("other");
    QDir().mkpath(otherRoot);
    Note other = note;
    other.plainText = QStringLiteral("다른 폴더의 본문");
    other.documentJSON = EditorDocument::fromPlainText(other.plainText).jsonData();
    b.database.noteRepository->insert(other);
    HookedProvider bOther(otherRoot, b.deviceID);
    ASSERT_EQ(b.useCase.sync(note.id, bOther), SyncOutcome::uploaded());
    HookedProvider aOther(otherRoot, a.deviceID);
    EXPECT_EQ(a.useCase.sync(note.id, aOther).kind, SyncOutcome::Kind::conflict);
    EXPECT_EQ(a.note(note.id).plainText, QStringLiteral("본문"));

    // The root removed fails; the root back is a new folder where equal copies settle.
    QDir(root()).removeRecursively();
    try {
        sync(a, note.id);
        FAIL();
    } catch (const AppError &error) {
        EXPECT_EQ(error.kind(), AppError::Kind::securityBookmarkExpired);
    }
    // Sync does not recreate a removed root.
    EXPECT_FALSE(QFileInfo::exists(root()));
    QDir().mkpath(root());
    // The recreated root is a new folder with no record, and the note is uploaded again.
    EXPECT_EQ(sync(a, note.id), SyncOutcome::uploaded());
}

TEST_F(OneDriveSyncUseCaseTest, ATornPackageIsReportedThenRepairedByItsWriter)
{
    const Note note = a.createNote("제목", "본문");
    ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());
    share(b, note);
    ASSERT_EQ(sync(b, note.id), SyncOutcome::upToDate());

    // A writer killed between the body and the metadata leaves the new body beside the old
    // metadata.
    const Note edited = a.save(a.note(note.id), "제목", "새 본문");
    QFile body(packageFile(note.id, "document.json"));
    ASSERT_TRUE(body.open(QIODevice::WriteOnly | QIODevice::Truncate));
    body.write(edited.documentJSON);
    body.close();

    // b refuses the torn package and keeps its old body.
    EXPECT_THROW(sync(b, note.id), SyncProviderError);
    EXPECT_EQ(b.note(note.id).plainText, QStringLiteral("본문"));
    // a's note still has an unsynced edit, so its next sync uploads a whole package and b can
    // download it.
    EXPECT_EQ(sync(a, note.id), SyncOutcome::uploaded());
    EXPECT_EQ(sync(b, note.id), SyncOutcome::downloaded());
    EXPECT_EQ(b.note(note.id).plainText, QStringLiteral("새 본문"));
}

TEST_F(OneDriveSyncUseCaseTest, DiagramsTravelAsTheirBytes)
{
    Note diagram = a.database.notes.createDiagramNote(std::nullopt);
    // Diagram bodies are raw SVG bytes, not editor JSON, and still round-trip.
    diagram.documentJSON = "<svg>a</svg>";
    diagram.updatedAt = diagram.updatedAt.addingSeconds(1);
    a.database.notes.save(diagram);
    ASSERT_EQ(sync(a, diagram.id), SyncOutcome::uploaded());
    share(b, a.note(diagram.id));
    ASSERT_EQ(sync(b, diagram.id), SyncOutcome::upToDate());

    Note changed = b.note(diagram.id);
    changed.documentJSON = "<svg>b</svg>";
    changed.updatedAt = changed.updatedAt.addingSeconds(1);
    b.database.notes.save(changed);
    ASSERT_EQ(sync(b, diagram.id), SyncOutcome::uploaded());
    EXPECT_EQ(sync(a, diagram.id), SyncOutcome::downloaded());
    EXPECT_EQ(a.note(diagram.id).documentJSON, QByteArray("<svg>b</svg>"));

    Note mine = a.note(diagram.id);
    mine.documentJSON = "<svg>c</svg>";
    mine.updatedAt = mine.updatedAt.addingSeconds(1);
    a.database.notes.save(mine);
    changed.documentJSON = "<svg>d</svg>";
    changed.updatedAt = changed.updatedAt.addingSeconds(1);
    b.database.notes.save(changed);
    ASSERT_EQ(sync(b, diagram.id), SyncOutcome::uploaded());
    const SyncOutcome outcome = sync(a, diagram.id);
    ASSERT_EQ(outcome.kind, SyncOutcome::Kind::conflict);
    HookedProvider keepBoth = provider(a);
    a.useCase.resolve(*outcome.conflict, SyncConflictResolution::keepBoth, keepBoth);
    const QList<Note> notes = a.database.notes.notes(NoteListFilter::all());
    const auto copy =
        std::find_if(notes.begin(), notes.end(), [&](const Note &n) { return n.id != diagram.id; });
    ASSERT_NE(copy, notes.end());
    // The keepBoth copy stays a diagram and holds the remote bytes.
    EXPECT_EQ(copy->kind, NoteKind::diagram);
    EXPECT_EQ(copy->documentJSON, QByteArray("<svg>d</svg>"));
}

TEST_F(OneDriveSyncUseCaseTest, AnotherWritersEncodingSettlesAfterOneDownload)
{
    const Note note = a.createNote("제목", "본문");
    ASSERT_EQ(sync(a, note.id), SyncOutcome::uploaded());
    QFile body(packageFile(note.id, "document.json"));
    ASSERT_TRUE(body.open(QIODevice::ReadOnly));
    const QByteArray spaced =
        QJsonDocument::fromJson(body.readAll()).toJson(QJsonDocument::Indented);
    body.close();
    share(b, note);
    // A second writer with its own device label reads the package and writes it back with indented
    // JSON, a new title and a later updatedAt.
    OneDriveFolderSyncProvider writer(root(), "other-program");
    SyncDocument foreign = writer.download(UuidText::toText(note.id));
    foreign.documentJSON = spaced;
    foreign.title = QStringLiteral("다른 프로그램");
    foreign.updatedAt = note.updatedAt.addingSeconds(5);
    writer.upload(foreign);

    // b holds a shared copy with no sync record, so the differing package is a conflict there.
    EXPECT_EQ(sync(b, note.id).kind, SyncOutcome::Kind::conflict);
    EXPECT_EQ(sync(a, note.id), SyncOutcome::downloaded());
    EXPECT_EQ(a.note(note.id).title, QStringLiteral("다른 프로그램"));
    // After one download on a, the re-encoded bytes count as synced and the next sync has nothing
    // to do.
    EXPECT_EQ(sync(a, note.id), SyncOutcome::upToDate());
}

} // namespace
} // namespace mossleaf
