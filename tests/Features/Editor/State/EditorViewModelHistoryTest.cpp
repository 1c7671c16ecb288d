/*
 * Tests how the editor pane handles tag edits, saved versions, revision restores, error reporting,
 * page events and attachments. Each test starts from a fixture pane that has already loaded a note
 * titled "t" with the text "start". The tests drive the pane through the futures it returns, using
 * await. They let queued work finish with settle and move the test clock with advanceClock.
 * Assertions check what the stores hold, not only the pane's own copy.
 */
#include "Features/Editor/Bridge/OpenAttachmentPayload.h"
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <utility>

namespace mossleaf {
namespace {

class EditorViewModelHistoryTest : public PaneTest
{
protected:
    // The constructor awaits the load, so every test body starts with the note already applied.
    // The pane is held through a unique_ptr<Pane>, and (*pane) reaches the view model behind it.
    EditorViewModelHistoryTest() : pane(makePane()), note(makeNote("t", "start"))
    {
        await((*pane)->load(note.id));
    }

    // Reads the links straight from the tag store, so an assertion sees storage rather than the
    // pane's list. In every test here, the order returned matches name order; for example, "added"
    // comes before "kept" even though "kept" was linked first.
    QStringList storedTagNames()
    {
        QStringList names;
        for (const Tag &tag : tags.tags(note.id))
            names.append(tag.name);
        return names;
    }

    std::unique_ptr<Pane> pane;
    Note note;
};

TEST_F(EditorViewModelHistoryTest, TagEditsChangeOneLinkAndTellTheWindow)
{
    const Tag work = tags.findOrCreateTag("Work");
    await((*pane)->addTag(work));
    await((*pane)->addTag(work));
    // tagChanges counts notifications to the window. Adding the same tag a second time must not
    // raise it to 2.
    EXPECT_EQ(pane->tagChanges, 1) << "a tag the note carries is not added again";

    // The padded, lower-case name must resolve to the existing "Work" tag, so the note still
    // carries exactly one tag.
    await((*pane)->createAndAddTag("  work "));
    EXPECT_EQ((*pane)->noteTags().size(), 1) << "the existing tag in other letter case";
    await((*pane)->createAndAddTag("개인"));
    EXPECT_EQ(storedTagNames(), QStringList({"Work", "개인"}));

    // The tag is made up on the spot and was never linked to the note. Removing it must leave the
    // stored links as they were.
    await((*pane)->removeTag(Tag{QUuid::createUuid(), "never attached", std::nullopt}));
    EXPECT_EQ(pane->tagChanges, 3);
    EXPECT_EQ(storedTagNames(), QStringList({"Work", "개인"}));
    await((*pane)->removeTag(work));
    EXPECT_EQ(storedTagNames(), QStringList({"개인"}));
}

// A tag edit made before the note's tags have arrived links just that tag.
TEST_F(EditorViewModelHistoryTest, TagAddedBeforeTheNotesTagsArriveKeepsThem)
{
    const Tag kept = tags.findOrCreateTag("kept");
    tags.replaceTags(note.id, {kept.id});
    // This fresh pane has not loaded anything yet, so the handler below can catch the first change
    // after load applies the note.
    auto fresh = makePane();
    // Tries a tag edit the moment the note is applied, while its tags are still on their way.
    std::optional<QFuture<void>> early;
    bool tried = false;
    QObject::connect(fresh->model.get(), &EditorViewModel::changed, [&] {
        // std::exchange sets tried to true and returns the old value. The handler therefore issues
        // addTag exactly once, on the first change where a note is present.
        if (!(*fresh)->note() || std::exchange(tried, true))
            return;
        early = (*fresh)->addTag(tags.findOrCreateTag("new"));
    });
    await((*fresh)->load(note.id));
    ASSERT_TRUE(early);
    await(*early);
    EXPECT_FALSE((*fresh)->errorMessage());
    // "kept" was linked before the load and survives. The early edit adds only "new" instead of
    // writing the pane's still-empty tag list over the stored links.
    EXPECT_EQ(storedTagNames(), QStringList({"kept", "new"}));
    EXPECT_EQ((*fresh)->noteTags().size(), 2);
}

// Left adds one tag, right adds another: each stores only its own change.
TEST_F(EditorViewModelHistoryTest, TwoPanesOnOneNoteKeepEachOthersTags)
{
    // A second pane showing the same note, which writes its own tag edits independently of the
    // first pane.
    auto right = paneShowing(note);
    const Tag a = tags.findOrCreateTag("a");
    const Tag b = tags.findOrCreateTag("b");
    await((*pane)->addTag(a));
    await((*right)->addTag(b));
    EXPECT_EQ(storedTagNames(), QStringList({"a", "b"}));
    // The right pane lists "a" as well, although only the left pane added it.
    EXPECT_EQ((*right)->noteTags().size(), 2) << "the pane shows what storage holds";

    await((*pane)->removeTag(a));
    EXPECT_EQ(storedTagNames(), QStringList({"b"}));
    await((*pane)->createAndAddTag("c"));
    EXPECT_EQ(storedTagNames(), QStringList({"b", "c"}));
}

TEST_F(EditorViewModelHistoryTest, FailedTagChangeShowsWhatIsStored)
{
    const Tag first = tags.findOrCreateTag("first");
    await((*pane)->addTag(first));
    // This trigger aborts every insert into note_tag, so the next add fails while "first" stays
    // linked.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON note_tag BEGIN SELECT RAISE(ABORT, "
                "'locked'); END;");
    await((*pane)->addTag(tags.findOrCreateTag("second")));
    settle();
    EXPECT_TRUE((*pane)->errorMessage());
    // After the failure, the pane's tag list falls back to what storage holds: only "first".
    ASSERT_EQ((*pane)->noteTags().size(), 1);
    EXPECT_EQ((*pane)->noteTags().first().id, first.id);
}

TEST_F(EditorViewModelHistoryTest, TagMadeWhileThePaneMovedOnStillReachesItsNote)
{
    const Note other = makeNote("other", "");
    // Both futures are started before either is awaited, so the pane switches to the other note
    // while the tag is still being created.
    const QFuture<void> adding = (*pane)->createAndAddTag("늦은 태그");
    const QFuture<void> switching = (*pane)->load(other.id);
    await(adding);
    await(switching);
    settle();
    EXPECT_EQ(storedTagNames(), QStringList({"늦은 태그"}));
    // The late tag must attach to the note the pane showed when the edit began, never to the note
    // it moved on to.
    EXPECT_TRUE(tags.tags(other.id).isEmpty());
}

TEST_F(EditorViewModelHistoryTest, SavedVersionHoldsTextTypedWithinThePause)
{
    type(*pane, "just typed");
    advanceClock(10);
    await((*pane)->saveVersion());
    EXPECT_EQ(stored(note.id).plainText, "just typed");
    ASSERT_EQ((*pane)->revisions().size(), 1);
    EXPECT_EQ((*pane)->revisions().first().reason, NoteRevisionReason::manualSnapshot);
    EXPECT_EQ((*pane)->revisions().first().plainText, "just typed");
    // The snapshot time is recorded from the test clock at the moment of the save.
    EXPECT_EQ((*pane)->lastRevisionSnapshotAt(), clock->now());

    await((*pane)->snapshotBeforeAIApply());
    // Both revisions may carry the same millisecond, so their order is not asserted here.
    QList<NoteRevisionReason> listed;
    for (const NoteRevision &revision : (*pane)->revisions())
        listed.append(revision.reason);
    EXPECT_TRUE(listed.contains(NoteRevisionReason::beforeLLMReplace));
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ((*pane)->lastRevisionSnapshotAt(), clock->now());
}

TEST_F(EditorViewModelHistoryTest, SavedVersionHoldsTheEditThePageHadNotReportedYet)
{
    type(*pane, "reported");
    // unreportedText stands for an edit the page holds but has not posted yet. saveVersion has to
    // ask the page for it before storing.
    pane->page->unreportedText = "reported, then one more keystroke";
    await((*pane)->saveVersion());
    EXPECT_EQ(stored(note.id).plainText, "reported, then one more keystroke");
    ASSERT_EQ((*pane)->revisions().size(), 1);
    EXPECT_EQ((*pane)->revisions().first().plainText, "reported, then one more keystroke");
}

TEST_F(EditorViewModelHistoryTest, TagEditAfterAFailedFetchKeepsTheStoredTags)
{
    const Tag kept = tags.findOrCreateTag("kept");
    tags.replaceTags(note.id, {kept.id});
    // Renaming the table makes the tag fetch during load fail. It is renamed back before the add,
    // so later writes can succeed.
    db->execute("ALTER TABLE note_tag RENAME TO note_tag_away;");
    auto fresh = makePane();
    await((*fresh)->load(note.id));
    db->execute("ALTER TABLE note_tag_away RENAME TO note_tag;");
    EXPECT_TRUE((*fresh)->errorMessage());
    EXPECT_TRUE((*fresh)->noteTags().isEmpty());

    await((*fresh)->addTag(tags.findOrCreateTag("added")));
    // The add after a failed fetch links only the new tag and keeps "kept", rather than replacing
    // the links with the pane's empty list.
    EXPECT_EQ(storedTagNames(), QStringList({"added", "kept"}));
    EXPECT_EQ((*fresh)->noteTags().size(), 2);
}

TEST_F(EditorViewModelHistoryTest, RestoreWaitsWhileTheEditsCouldNotBeStored)
{
    type(*pane, "version one");
    await((*pane)->saveVersion());
    const NoteRevision one = (*pane)->revisions().first();
    // Only the pane's own save fails; the restore itself could write.
    db->execute("CREATE TRIGGER refuse BEFORE UPDATE ON note WHEN NEW.plain_text = 'unsaved' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    type(*pane, "unsaved");
    // The restore must first store the pending edits. Because that fails, the restore does not go
    // ahead.
    await((*pane)->restoreRevision(one));

    ASSERT_TRUE((*pane)->errorMessage());
    EXPECT_TRUE((*pane)->hasUnsavedChanges());
    EXPECT_EQ((*pane)->lastPlainText(), "unsaved");
    EXPECT_EQ((*pane)->note()->plainText, "unsaved");
    // Only the manual snapshot exists; no beforeRestore revision was written, because the restore
    // stopped early.
    EXPECT_EQ(reasons(note.id), QList({NoteRevisionReason::manualSnapshot}));
    // Closing the pane then stores the edits.
    db->execute("DROP TRIGGER refuse;");
}

TEST_F(EditorViewModelHistoryTest, RestoreKeepsPendingEditsAndNoLateSaveUndoesIt)
{
    type(*pane, "version one");
    await((*pane)->saveVersion());
    const NoteRevision one = (*pane)->revisions().first();
    type(*pane, "typed after the version");
    // The text typed after the version is kept as a beforeRestore revision, and then the pane
    // shows version one.
    await((*pane)->restoreRevision(one));

    EXPECT_EQ((*pane)->lastPlainText(), "version one");
    EXPECT_EQ(pane->page->loads.last(), EditorDocument::fromPlainText("version one"));
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
    EXPECT_FALSE((*pane)->externalConflict());
    ASSERT_GE((*pane)->revisions().size(), 2);
    EXPECT_EQ((*pane)->revisions().first().reason, NoteRevisionReason::beforeRestore);
    EXPECT_EQ((*pane)->revisions().first().plainText, "typed after the version");
    // The last update announced to the window carries the restored text.
    EXPECT_EQ(pane->updates.last().plainText, "version one");

    // Moving the clock on lets any delayed save from the earlier typing run. The stored text must
    // still be the restored version.
    advanceClock(0.9);
    EXPECT_EQ(stored(note.id).plainText, "version one");
    // The pane's base time matches storage, so its next save is not treated as an external
    // conflict.
    EXPECT_EQ((*pane)->baseUpdatedAt(), stored(note.id).updatedAt);
}

TEST_F(EditorViewModelHistoryTest, RevisionWithAnUnreadableBodyRestoresAsItsPlainText)
{
    Note broken = stored(note.id);
    // A body that cannot be decoded as a document, with its plain text still readable.
    broken.documentJSON = "not json";
    broken.plainText = "first\nsecond";
    const NoteRevision revision =
        revisions.createSnapshot(broken, NoteRevisionReason::manualSnapshot);
    await((*pane)->restoreRevision(revision));
    // The page is given a document built from the plain text, split into the two lines.
    EXPECT_EQ(pane->page->loads.last(), EditorDocument::fromPlainText("first\nsecond"));
    // The restore stores the revision's body exactly as it was; only what the page shows is
    // rebuilt from the plain text.
    EXPECT_EQ(stored(note.id).documentJSON, "not json");
}

TEST_F(EditorViewModelHistoryTest, DiagramIsRestoredAsADiagram)
{
    Note diagram = notes.createDiagramNote(std::nullopt);
    diagram = NoteUseCase::updatedNote(diagram, "d", QByteArray("<svg>old</svg>"), QString());
    notes.save(diagram);
    await((*pane)->load(diagram.id));
    (*pane)->updateSVGText("<svg>new</svg>");
    // The version captures "new". The save after it stores "newest", so the restore below has
    // something to undo.
    await((*pane)->saveVersion());
    (*pane)->updateSVGText("<svg>newest</svg>");
    await((*pane)->saveNow());

    const NoteRevision version = (*pane)->revisions().first();
    await((*pane)->restoreRevision(version));
    // A diagram restores as SVG text, and no rich document is set on the pane.
    EXPECT_EQ((*pane)->svgText(), "<svg>new</svg>");
    EXPECT_FALSE((*pane)->currentDocument());

    (*pane)->setTitle("renamed");
    (*pane)->commitTitle();
    // A title-only save after the restore keeps the restored SVG as the stored body.
    await((*pane)->saveNow());
    EXPECT_EQ(stored(diagram.id).documentJSON, "<svg>new</svg>");
    EXPECT_EQ(stored(diagram.id).title, "renamed");
}

TEST_F(EditorViewModelHistoryTest, FailedRestoreLeavesThePaneAsItWas)
{
    // A default-constructed revision matches nothing stored, so the restore fails and the pane
    // keeps "start".
    await((*pane)->restoreRevision(NoteRevision{}));
    EXPECT_TRUE((*pane)->errorMessage());
    EXPECT_EQ((*pane)->lastPlainText(), "start");
    // The view can tell a vanished revision from a disk error without reading the text.
    EXPECT_EQ((*pane)->errorKind(), AppError::Kind::documentCorrupted);
    EXPECT_TRUE((*pane)->errorCause());
    (*pane)->setErrorMessage(std::nullopt);
    // Clearing the message clears the attached cause as well.
    EXPECT_FALSE((*pane)->errorCause());

    (*pane)->editorBridgeDidReportError(nullptr, "page failure");
    // An error reported by the page carries no kind.
    EXPECT_FALSE((*pane)->errorKind());
}

TEST_F(EditorViewModelHistoryTest, AINoteGoesIntoTheOpenNotesFolderAndIsNotOpened)
{
    // The open note was made without a folder, so the new note also gets no folder. The pane keeps
    // showing "t" instead of opening the new note.
    await((*pane)->createNote("요약 결과", "line 1\nline 2"));
    const QList<Note> all = notes.notes(NoteListFilter::all());
    const auto created = std::find_if(all.cbegin(), all.cend(),
                                      [](const Note &n) { return n.title == "요약 결과"; });
    ASSERT_NE(created, all.cend());
    EXPECT_EQ(created->plainText, "line 1\nline 2");
    EXPECT_EQ(created->folderID, std::nullopt);
    EXPECT_EQ((*pane)->title(), "t");
}

TEST_F(EditorViewModelHistoryTest, PageEventsUpdateThePane)
{
    // The pane keeps the outline exactly as the page sent it.
    const QList<HeadingOutlineItem> headings = {{3, 1, "제목"}, {20, 2, "소제목"}};
    (*pane)->editorBridgeDidChangeHeadings(nullptr, headings);
    EXPECT_EQ((*pane)->headingOutline(), headings);

    EditorSelectionState selection;
    selection.line = 4;
    selection.activeMarks = {"bold"};
    (*pane)->editorBridgeDidChangeSelection(nullptr, selection);
    EXPECT_EQ((*pane)->selection(), selection);

    (*pane)->editorBridgeOpenExternalLink(nullptr, QUrl("https://example.com/a"));
    EXPECT_EQ(pane->opened, QList<QUrl>({QUrl("https://example.com/a")}));

    (*pane)->editorBridgeDidReportError(nullptr, "Failed to decode docChanged payload");
    EXPECT_EQ((*pane)->errorMessage(), "Failed to decode docChanged payload");
}

TEST_F(EditorViewModelHistoryTest, AttachmentsAreStoredAndOpenedSafely)
{
    // Each attachment is expected under this directory, in a subfolder named after its id and
    // holding the file name.
    const QString base = directory.filePath("Attachments");
    (*pane)->editorBridgeSaveAttachment(nullptr, {"A1", "doc.PDF", "application/pdf", "JVBERi0="});
    (*pane)->editorBridgeSaveAttachment(nullptr, {"A2", "notes.txt", "text/plain", "aGVsbG8="});
    (*pane)->editorBridgeSaveAttachment(nullptr,
                                        {"A3", "run.sh", "text/plain", "IyEvYmluL3NoCg=="});
    settle();
    EXPECT_FALSE((*pane)->errorMessage());
    const QString script = QDir(base).filePath("A3/run.sh");
    ASSERT_TRUE(QFile::exists(script));
    // The script must be written without execute permission for its owner.
    EXPECT_FALSE(QFile::permissions(script) & (QFile::ExeOwner | QFile::ExeUser));

    (*pane)->editorBridgeOpenAttachment(nullptr, {"A1", "doc.PDF"});
    settle();
    // A PDF goes to the pane's preview instead of being handed to the system to open.
    EXPECT_EQ((*pane)->pdfPreviewURL(), QDir(base).filePath("A1/doc.PDF"));

    (*pane)->editorBridgeOpenAttachment(nullptr, {"A2", "notes.txt"});
    settle();
    // A plain text file is handed on as a local file URL.
    EXPECT_EQ(pane->opened,
              QList<QUrl>({QUrl::fromLocalFile(QDir(base).filePath("A2/notes.txt"))}));

    (*pane)->editorBridgeOpenAttachment(nullptr, {"A3", "run.sh"});
    settle();
    // The script is refused: the list of opened URLs still has only the text file.
    EXPECT_EQ(pane->opened.size(), 1);
    EXPECT_EQ((*pane)->errorMessage(), "실행할 수 있는 첨부파일은 보안을 위해 열 수 없습니다.");

    (*pane)->editorBridgeOpenAttachment(nullptr, {"A9", "gone.txt"});
    settle();
    EXPECT_EQ((*pane)->errorMessage(),
              "첨부파일을 찾을 수 없습니다. 원본이 이동되거나 삭제되었을 수 있습니다.");

    (*pane)->editorBridgeSaveAttachment(nullptr, {"A4", "x.bin", "", "not base64!"});
    settle();
    EXPECT_EQ((*pane)->errorMessage(), "첨부파일 데이터를 읽을 수 없습니다.");
}

} // namespace
} // namespace mossleaf
