#include "Features/Editor/State/SaveCoordinator.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The pane driving the real editor page in Qt WebEngine, over a real database.
class EditorViewModelPageTest : public PaneTest
{
protected:
    std::unique_ptr<EditorViewModel> makeRealPane()
    {
        auto pane = std::make_unique<EditorViewModel>(
            notes, tags, revisions, std::make_unique<RichEditorController>(),
            AttachmentStorage([this] { return directory.filePath("Attachments"); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->isEditorReady(); }, 30000))
            << "the editor page never posted ready";
        return pane;
    }
};

TEST_F(EditorViewModelPageTest, OpeningANoteInThePageWritesNothingAndTypingIsStored)
{
    const Note note = makeNote("페이지", "첫 문단\n둘째 문단");
    auto pane = makeRealPane();
    await(pane->load(note.id));
    QTest::qWait(1500);
    settle();
    EXPECT_FALSE(pane->hasUnsavedChanges());
    EXPECT_EQ(stored(note.id).updatedAt, note.updatedAt);

    pane->applyCommand("insertTextAtEnd", QVariantMap{{"text", "끝에 추가"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->hasUnsavedChanges(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->hasUnsavedChanges(); }, 10000));
    EXPECT_TRUE(stored(note.id).plainText.contains("끝에 추가"));
    EXPECT_TRUE(stored(note.id).plainText.startsWith("첫 문단"));
}

// The page posts an edit a moment after it happens; a flush right behind the keystroke must
// still store it.
TEST_F(EditorViewModelPageTest, FlushingRightAfterAnEditStoresIt)
{
    const Note note = makeNote("페이지", "첫 문단");
    const Note other = makeNote("다른 노트", "다른 본문");
    auto pane = makeRealPane();
    await(pane->load(note.id));

    pane->applyCommand("insertTextAtEnd", QVariantMap{{"text", "종료 직전"}});
    await(SaveCoordinator::shared().flushAll());
    EXPECT_TRUE(stored(note.id).plainText.contains("종료 직전"));

    pane->applyCommand("insertTextAtEnd", QVariantMap{{"text", "전환 직전"}});
    await(pane->load(other.id));
    EXPECT_TRUE(stored(note.id).plainText.contains("전환 직전"));
    EXPECT_EQ(pane->note()->id, other.id);
    EXPECT_FALSE(pane->hasUnsavedChanges());
}

TEST_F(EditorViewModelPageTest, ReplaceAllReportsThePagesCount)
{
    const Note note = makeNote("t", "cat and cat\nthe cat");
    auto pane = makeRealPane();
    await(pane->load(note.id));
    pane->setFindQuery("cat");
    pane->setReplaceText("dog");
    pane->replaceAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->findStatusMessage().has_value(); }, 10000));
    EXPECT_EQ(pane->findStatusMessage(), "3건 바꿨습니다.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->lastPlainText().contains("dog"); }, 10000));
    await(pane->saveNow());
    EXPECT_EQ(stored(note.id).plainText, "dog and dog\nthe dog");
}

} // namespace
} // namespace mossleaf
