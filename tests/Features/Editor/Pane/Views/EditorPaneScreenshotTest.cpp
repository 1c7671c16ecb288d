/*
 * Captures the editor pane in its main states as PNG files: a text note in light and dark, the
 * heading outline, find and replace under a conflict banner, version history, a diagram note, and
 * an empty pane. SetUp builds the view model with the real rich editor and waits for the page to
 * report ready before making the view. Each test opens a note through configure and waits until
 * the model holds a note exactly when one was asked for. save then waits a fixed time so the page
 * can paint before it writes the picture. main prepares the web engine and the Fusion style before
 * any test runs.
 */
#include "Features/Editor/Pane/Views/DocumentOutlineView.h"
#include "Features/Editor/Pane/Views/EditorPaneView.h"
#include "Features/Editor/Pane/Views/VersionHistorySheet.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "RecordingRichEditor.h"
#include "Screenshots.h"
#include "ServiceDatabase.h"
#include "Services/StorageExecutor.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

using namespace mossleaf;

namespace {

// A stored document with headings at levels 1, 2, 3 and 2, so the outline has nesting, and a
// paragraph whose text holds an ampersand and tag-like markup.
const QByteArray headingsDocument = R"({"content":[
{"attrs":{"level":1},"content":[{"text":"회의 기록","type":"text"}],"type":"heading"},
{"content":[{"text":"이번 주에 정한 일과 남은 일을 적어 둡니다.","type":"text"}],"type":"paragraph"},
{"attrs":{"level":2},"content":[{"text":"정한 일","type":"text"}],"type":"heading"},
{"content":[{"text":"출시 날짜는 다음 달 첫 주입니다.","type":"text"}],"type":"paragraph"},
{"attrs":{"level":3},"content":[{"text":"세부 사항","type":"text"}],"type":"heading"},
{"attrs":{"level":2},"content":[{"text":"남은 일","type":"text"}],"type":"heading"},
{"content":[{"text":"R&D <b>검토</b>","type":"text"}],"type":"paragraph"}
],"schemaVersion":1,"type":"doc"})";

// The pane over a real database and the real editor page, on a virtual display.
class EditorPaneScreenshotTest : public testing::Test, protected ServiceDatabase
{
protected:
    void SetUp() override
    {
        // The style's standard palette is set here so light pictures do not depend on the
        // machine's palette. The dark test changes the palette later, and this line puts it back
        // for the next test.
        QApplication::setPalette(QApplication::style()->standardPalette());
        model = std::make_unique<EditorViewModel>(
            notes, tags, revisions, std::make_unique<RichEditorController>(),
            AttachmentStorage([this] { return directory.filePath("Attachments"); }));
        // The view is built only once the model reports the editor page ready.
        ASSERT_TRUE(waitFor([&] { return model->isEditorReady(); }, 30000));
        view =
            std::make_unique<EditorPaneView>(*model, LLMUseCase(KeychainService("mossleaf-test")));
        view->resize(1000, 640);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override
    {
        view.reset();
        model.reset();
    }

    void open(const std::optional<QUuid> &noteID)
    {
        EditorPaneArguments arguments;
        arguments.viewModel = model.get();
        arguments.noteID = noteID;
        arguments.availableTags = tags.allTags();
        view->configure(arguments);
        // The load is counted as done once an empty storage task has finished and the model's note
        // presence matches the request.
        const auto idle = StorageExecutor::attempt([] {});
        waitFor(
            [&] { return idle.isFinished() && model->note().has_value() == noteID.has_value(); });
    }

    Note textNote()
    {
        // A text note with the headings document, the plain text decoded from that document, and
        // two tags, one of them with an ampersand.
        Note note = notes.createNote(std::nullopt);
        note = NoteUseCase::updatedNote(note, "주간 회의", headingsDocument,
                                        EditorDocument::decode(headingsDocument).plainText());
        notes.save(note);
        tags.replaceTags(note.id,
                         {tags.findOrCreateTag("업무").id, tags.findOrCreateTag("R&D").id});
        return note;
    }

    // Lets the page draw what it was sent, then writes the widget's picture (the pane's by
    // default).
    void save(const QString &name, int settleMs = 800, QWidget *widget = nullptr)
    {
        QTest::qWait(settleMs);
        EXPECT_TRUE(saveScreenshot(widget ? widget : view.get(), MOSSLEAF_SCREENSHOT_DIR,
                                   QStringLiteral("editor-pane-%1.png").arg(name)))
            << name.toStdString();
    }

    // Types at the end of the real page and waits until the pane has the edit.
    void typeInPage(const QString &text)
    {
        // The command goes to the real page, which reports the edit back. The wait ends once the
        // model's last plain text contains the typed words.
        model->applyCommand("insertTextAtEnd", QVariantMap{{"text", text}});
        ASSERT_TRUE(waitFor([&] { return model->lastPlainText().contains(text); }));
    }

    // Fails the test if a future from the model does not finish.
    static void await(const QFuture<void> &future)
    {
        ASSERT_TRUE(waitFor([&] { return future.isFinished(); }));
    }

    std::unique_ptr<EditorViewModel> model;
    std::unique_ptr<EditorPaneView> view;
};

TEST_F(EditorPaneScreenshotTest, TextNoteLightAndDark)
{
    open(textNote().id);
    ASSERT_TRUE(waitFor([&] { return !model->headingOutline().isEmpty(); }));
    save("text-light");

    // The widget palette and the page's color scheme are switched separately, so the pane and the
    // editor page both turn dark.
    QApplication::setPalette(darkScreenshotPalette());
    model->applyColorScheme(true);
    save("text-dark");
}

TEST_F(EditorPaneScreenshotTest, OutlineShown)
{
    open(textNote().id);
    ASSERT_TRUE(waitFor([&] { return !model->headingOutline().isEmpty(); }));
    model->setShowingOutline(true);
    // Outline rows start collapsed, so they are all expanded to show the nesting in the picture.
    view->outline()->tree()->expandAll();
    save("outline");
}

TEST_F(EditorPaneScreenshotTest, FindAndReplaceUnderTheConflictBanner)
{
    const Note note = textNote();
    open(note.id);
    // A second model over the same note, backed by a recording editor instead of a page. It is
    // marked ready and fed a change by hand, then saved, so the stored note moves ahead of this
    // pane.
    EditorViewModel other(
        notes, tags, revisions,
        std::make_unique<RecordingRichEditor>(std::make_shared<RecordingRichEditor::Calls>()),
        AttachmentStorage([this] { return directory.filePath("Attachments"); }));
    other.editorBridgeDidBecomeReady(nullptr);
    await(other.load(note.id));
    other.editorBridgeDidChangeDocument(nullptr, EditorDocument::fromPlainText("다른 패널"),
                                        "다른 패널");
    await(other.saveNow());
    // This pane then types and saves from its older base, which the model reports as an external
    // conflict.
    typeInPage(" 이 패널");
    await(model->saveNow());
    ASSERT_TRUE(model->externalConflict());
    model->toggleReplace();
    model->setFindQuery("일");
    model->setReplaceText("업무");
    model->findNext();
    save("find-replace-conflict");
}

TEST_F(EditorPaneScreenshotTest, HistoryWithADiff)
{
    open(textNote().id);
    // A saved version followed by further typing gives the history sheet a revision that differs
    // from the current text.
    await(model->saveVersion());
    typeInPage(" 덧붙인 문장");
    view->showRevisionHistory();
    VersionHistorySheet *sheet = view->revisionHistorySheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitFor([&] { return sheet->revisionList()->count() > 0; }));
    // The first revision is selected before the sheet itself is captured.
    sheet->revisionList()->setCurrentRow(0);
    save("history", 800, sheet);
    sheet->reject();
}

TEST_F(EditorPaneScreenshotTest, DiagramNote)
{
    Note diagram = notes.createDiagramNote(std::nullopt);
    diagram = NoteUseCase::updatedNote(
        diagram, "구성도",
        QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="200">)"
                   R"(<rect x="20" y="20" width="180" height="110" fill="#e0403a"/>)"
                   R"(<circle cx="240" cy="140" r="50" fill="#3a7be0"/></svg>)"),
        QString());
    notes.save(diagram);
    open(diagram.id);
    // The diagram gets a longer wait than the default before the capture.
    save("diagram", 1500);
}

TEST_F(EditorPaneScreenshotTest, EmptyPane)
{
    open(std::nullopt);
    save("empty");
}

} // namespace

int main(int argc, char **argv)
{
    // The web engine sandbox is turned off only when the environment has not already set the
    // variable.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine needs OpenGL context sharing set before the QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Fusion draws the same on every platform, so the pictures do not depend on the native style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
