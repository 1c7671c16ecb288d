#include "Features/Editor/State/SaveCoordinator.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "PageScript.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"
#include "RealPagePane.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSemaphore>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The pane driving the real editor page in Qt WebEngine, over a real database.
class EditorViewModelPageTest : public PaneTest
{
protected:
    std::unique_ptr<EditorViewModel> makeRealPane() { return makeRealPagePane(*this); }

    // Types at the end of the page inside an open IME composition: the page posts nothing of it
    // until it is asked for its last change or another document replaces this one.
    static void typeInComposition(EditorViewModel &pane, const QString &text)
    {
        const QByteArray literal = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        const QString script = QStringLiteral(R"JS((() => {
            const dom = document.querySelector('.ProseMirror');
            const editor = dom.editor;
            dom.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true }));
            const end = editor.state.doc.content.size - 1;
            editor.view.dispatch(editor.state.tr.insertText(%1, end));
            return editor.view.composing;
        })())JS")
                                   .arg(QString::fromUtf8(literal.mid(1, literal.size() - 2)));
        std::optional<bool> composing;
        dynamic_cast<RichEditorController &>(pane.richEditor())
            .page()
            ->runJavaScript(script, [&](const QVariant &result) { composing = result.toBool(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return composing.has_value(); }, 10000));
        ASSERT_TRUE(*composing) << "the page did not take the composition";
        // Long enough for the page to have posted the text, were it not held.
        QTest::qWait(200);
    }

    // Types a reported edit, so that the next flush has something to store.
    static void typeReported(EditorViewModel &pane, const QString &text)
    {
        pane.applyCommand("insertTextAtEnd", QVariantMap{{"text", text}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane.lastPlainText().contains(text); }, 10000));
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
    flushAll();
    EXPECT_TRUE(stored(note.id).plainText.contains("종료 직전"));

    pane->applyCommand("insertTextAtEnd", QVariantMap{{"text", "전환 직전"}});
    await(pane->load(other.id));
    EXPECT_TRUE(stored(note.id).plainText.contains("전환 직전"));
    EXPECT_EQ(pane->note()->id, other.id);
    EXPECT_FALSE(pane->hasUnsavedChanges());
}

// A long note posts its changes only when typing pauses; a flush right behind continuous typing
// still stores every key, in order.
TEST_F(EditorViewModelPageTest, ContinuousTypingIntoALargeNoteIsStoredWhole)
{
    QStringList lines;
    for (qsizetype size = 0; size < 200000; size += lines.last().size() + 1)
        lines.append(
            QStringLiteral("%1번째 줄: 오늘 회의에서 논의한 내용을 정리합니다. release 2.1")
                .arg(lines.size()));
    const QString body = lines.join(u'\n');
    const Note note = makeNote("긴 메모", body);
    auto pane = makeRealPane();
    // On a busy machine the page may take longer than the pane's bound to answer the flush; the
    // test asks that what the page holds is taken, however long that takes.
    pane->setClock(clock);
    auto &controller = dynamic_cast<RichEditorController &>(pane->richEditor());
    controller.webView()->resize(800, 600);
    controller.webView()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.webView()));
    await(pane->load(note.id));
    pane->applyCommand("goToLine", QVariantMap{{"line", 2}});
    QWidget *input = controller.webView()->focusProxy();
    ASSERT_NE(input, nullptr);
    input->setFocus();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return runScript(controller.page(),
                             "document.activeElement.classList.contains('ProseMirror')")
                .value_or(false)
                .toBool();
        },
        10000));

    // The first key shows that keys reach the page; the rest follow without waiting for it.
    const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QTest::keyClick(input, 'a');
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return runScript(controller.page(), "document.querySelector('.ProseMirror').editor"
                                                ".state.doc.child(1).textContent.startsWith('a')")
                .value_or(false)
                .toBool();
        },
        10000));
    for (const QChar key : typed.mid(1)) {
        QTest::qWait(30);
        QTest::keyClick(input, key.toLatin1());
    }
    flushAll();

    lines[1].prepend(typed);
    const QString stored = this->stored(note.id).plainText;
    EXPECT_TRUE(stored == lines.join(u'\n'))
        << "stored line 2: " << stored.section(u'\n', 1, 1).toStdString();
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

// A syllable typed behind a switch, an emptying or a restore reaches the note it was typed in,
// never the document shown next.
TEST_F(EditorViewModelPageTest, KeyTypedBehindASwitchStaysInItsNote)
{
    const Note next = makeNote("다음", "다음 본문");
    struct Case
    {
        const char *label;
        std::function<QFuture<void>(EditorViewModel &, const NoteRevision &)> step;
    };
    const Case cases[] = {
        {"another note",
         [&](EditorViewModel &pane, const NoteRevision &) { return pane.load(next.id); }},
        {"no note",
         [](EditorViewModel &pane, const NoteRevision &) { return pane.load(std::nullopt); }},
        {"restore", [](EditorViewModel &pane,
                       const NoteRevision &revision) { return pane.restoreRevision(revision); }},
    };
    for (const Case &step : cases) {
        SCOPED_TRACE(step.label);
        const bool restoring = QByteArray(step.label) == "restore";
        const Note note = makeNote("첫", "첫 본문");
        auto pane = makeRealPane();
        await(pane->load(note.id));
        await(pane->saveVersion());
        const NoteRevision version = pane->revisions().first();
        typeReported(*pane, "하나");

        // The storage thread is held so the pane has taken the page's change and still waits
        // to store it when the key is typed.
        QSemaphore gate;
        StorageExecutor::attempt([&gate] { gate.acquire(); });
        const QFuture<void> running = step.step(*pane, version);
        QTest::qWait(300);
        typeInComposition(*pane, "키");
        gate.release();
        await(running);
        QTest::qWait(300);
        flushAll();
        settle();

        EXPECT_EQ(stored(next.id).plainText, "다음 본문");
        EXPECT_EQ(stored(next.id).updatedAt, next.updatedAt);
        if (restoring) {
            EXPECT_EQ(stored(note.id).plainText, "첫 본문");
            EXPECT_EQ(pane->lastPlainText(), "첫 본문");
            const QList<NoteRevision> kept = revisions.revisions(note.id);
            ASSERT_FALSE(kept.isEmpty());
            EXPECT_EQ(kept.first().reason, NoteRevisionReason::beforeConflictResolution);
            EXPECT_TRUE(kept.first().plainText.contains("하나"));
            EXPECT_TRUE(kept.first().plainText.contains("키"));
        } else {
            EXPECT_TRUE(stored(note.id).plainText.contains("하나"));
            EXPECT_TRUE(stored(note.id).plainText.contains("키"));
        }
    }
}

// A window closed without a flush still keeps what the page had not reported: here an IME
// syllable still being composed.
TEST_F(EditorViewModelPageTest, ClosingThePaneKeepsTheSyllableThePageHeld)
{
    const Note note = makeNote("닫기", "본문");
    auto pane = makeRealPane();
    await(pane->load(note.id));
    typeInComposition(*pane, "마지막");
    EXPECT_FALSE(pane->hasUnsavedChanges());
    pane.reset();

    EXPECT_TRUE(flushAll().allStored());
    EXPECT_TRUE(stored(note.id).plainText.contains("마지막"));
}

} // namespace
} // namespace mossleaf
