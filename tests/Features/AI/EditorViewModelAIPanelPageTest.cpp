#include "Features/Editor/WebView/RichEditorController.h"

#include "AIPanelPaneTest.h"
#include "QtPrinters.h"

namespace mossleaf {
namespace {

// The pane outlives the panel, which the fixture releases first.
class EditorViewModelAIPanelPageTest : public AIPanelPaneTest
{
protected:
    std::unique_ptr<EditorViewModel> pane;
};

// The answer goes into the real editor page and from there into the note; the revision taken
// first holds the note as it was.
TEST_F(EditorViewModelAIPanelPageTest, AnswerInsertedAtTheEndReachesTheNoteAfterItsRevision)
{
    const Note note = makeNote(QStringLiteral("회의록"), QStringLiteral("첫 문단\n둘째 문단"));
    pane = std::make_unique<EditorViewModel>(
        notes, tags, revisions, std::make_unique<RichEditorController>(),
        AttachmentStorage([this] { return directory.filePath("Attachments"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isEditorReady(); }, 30000))
        << "the editor page never posted ready";
    await(pane->load(note.id));
    attachPanel(*pane);
    panel->selectTask(AITaskType::continueWriting);
    receiveAnswer();

    panel->apply(AIApplyAction::insertAtEnd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isDone(); }, 10000)) << "no 완료 badge";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pane->lastPlainText().contains(QStringLiteral("고친 문장")); }, 10000));
    await(pane->saveNow());
    const QString stored = this->stored(note.id).plainText;
    EXPECT_TRUE(stored.startsWith(QStringLiteral("첫 문단\n둘째 문단"))) << stored.toStdString();
    EXPECT_TRUE(stored.endsWith(QStringLiteral("고친 문장"))) << stored.toStdString();
    const QList<NoteRevision> kept = revisions.revisions(note.id);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().reason, NoteRevisionReason::beforeLLMReplace);
    EXPECT_EQ(kept.first().plainText, QStringLiteral("첫 문단\n둘째 문단"));
    EXPECT_FALSE(pane->errorMessage());
}

} // namespace
} // namespace mossleaf
