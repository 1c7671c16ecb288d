/*
 * Drives the real EditorToolbar against a live editor page in Qt WebEngine and checks the results
 * in the page's own document JSON or in the selection the pane reports back. SetUp seeds the
 * last-used colours and builds an EditorViewModel over the ServiceDatabase stores. It waits up to
 * 30 s for the page to post ready, then wraps the pane in an EditorViewModelToolbarEditor for the
 * toolbar. Each case calls start to load a document and select a range, fires a control, and polls
 * with documentBecomes or selectionBecomes, because commands reach the page asynchronously.
 */
#include "Document/EditorDocument.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/Toolbar/EditorViewModelToolbarEditor.h"
#include "Features/Editor/Toolbar/LastColorStore.h"
#include "Features/Editor/Toolbar/Views/ColorGlyphButton.h"
#include "Features/Editor/Toolbar/Views/ColorPalettePopover.h"
#include "Features/Editor/Toolbar/Views/ColorSplitButton.h"
#include "Features/Editor/Toolbar/Views/ColorSwatchButton.h"
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "PageScript.h"
#include "QtPrinters.h"
#include "ServiceDatabase.h"
#include "ToolbarTestSupport.h"
#include "WaitFor.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mossleaf {
namespace {

// Font family names offered in the font menu: one holds a quote, a parenthesis and a script call,
// the other a line separator, both quote kinds and a backslash. The tests check that they reach
// the page as plain text.
const QString hostileFamily = QStringLiteral("\");alert(1);//");
const QString separatorFamily = QString::fromUtf8("Line\u2028Sep 'single' \"double\" \\");

// Wraps a content array in a schema-version-1 doc object, e.g. "[]" becomes
// {"content":[],"schemaVersion":1,"type":"doc"}.
QByteArray documentJson(const char *content)
{
    return QByteArray(R"({"content":)") + content + R"(,"schemaVersion":1,"type":"doc"})";
}

const char *const helloWorld =
    R"([{"content":[{"text":"Hello world","type":"text"}],"type":"paragraph"}])";

// The formatting toolbar over a real pane whose editor page runs in Qt WebEngine: every
// control's command reaches the page and changes the document or the reported selection.
class ToolbarPageTest : public testing::Test, protected ServiceDatabase
{
public:
    void SetUp() override
    {
        // The main buttons of the colour controls apply these stored colours, and the text colour
        // and highlight cases look for them in the document.
        LastColorStore::shared().setLastHex(ColorSplitKind::text, "#DC2626");
        LastColorStore::shared().setLastHex(ColorSplitKind::highlight, "#FFF59D");
        pane = std::make_unique<EditorViewModel>(
            notes, tags, revisions, std::make_unique<RichEditorController>(),
            AttachmentStorage([this] { return directory.filePath("Attachments"); }));
        // The cast relies on the pane holding the RichEditorController it was just given.
        controller = static_cast<RichEditorController *>(&pane->richEditor());
        controller->webView()->resize(900, 600);
        controller->webView()->show();
        // A fatal failure here ends SetUp early, and gtest then does not run the test body.
        ASSERT_TRUE(waitFor([&] { return pane->isEditorReady(); }, 30000))
            << "the editor page never posted ready";
        adapter = std::make_unique<EditorViewModelToolbarEditor>(*pane);
        // The font menu gets exactly these three families, so the tests can choose hostileFamily
        // and separatorFamily by their titles.
        toolbar = std::make_unique<EditorToolbar>(
            *adapter, nullptr, QStringList{hostileFamily, separatorFamily, "Serif"});
        toolbar->resize(1400, toolbar->height());
        toolbar->show();
    }

    void TearDown() override
    {
        // The toolbar was built from *adapter and the adapter from *pane, so they are released in
        // that order, before what they were built from.
        toolbar.reset();
        adapter.reset();
        pane.reset();
    }

    // Runs a script in the page and returns its result as a string. A failed run records a
    // non-fatal failure and yields an empty string.
    QString evaluate(const QString &script)
    {
        const std::optional<QVariant> result = runScript(controller->page(), script);
        EXPECT_TRUE(result) << script.toStdString();
        return result.value_or(QVariant()).toString();
    }

    // Reads the document from the editor attached to the .ProseMirror element, so checks see the
    // page's state rather than the pane's copy.
    QString pageDocument()
    {
        return evaluate(QStringLiteral(
            "JSON.stringify(document.querySelector('.ProseMirror').editor.getJSON())"));
    }

    // Replaces the page's document, then sets a text selection by ProseMirror position. With
    // helloWorld, 1 to 6 covers "Hello", because position 0 lies before the paragraph opens.
    void start(const char *content, int from, int to)
    {
        controller->load(EditorDocument::decode(documentJson(content)));
        evaluate(QStringLiteral("document.querySelector('.ProseMirror').editor.commands"
                                ".setTextSelection({ from: %1, to: %2 })")
                     .arg(from)
                     .arg(to));
    }

    bool documentBecomes(const std::function<bool(const QString &)> &condition)
    {
        QString last;
        // The assignment inside the lambda keeps the last JSON polled, so a timeout can print it.
        const bool reached = waitFor([&] { return condition(last = pageDocument()); }, 5000);
        EXPECT_TRUE(reached) << last.toStdString();
        return reached;
    }

    bool selectionBecomes(const std::function<bool(const EditorSelectionState &)> &condition)
    {
        // Polls the pane's reported selection for up to 5 s without failing on timeout; the caller
        // decides what a timeout means.
        return waitFor([&] { return condition(pane->selection()); }, 5000);
    }

    void click(const char *accessibleName)
    {
        // Matches by accessible name among every button under the toolbar.
        buttonNamed(toolbar.get(), QString::fromUtf8(accessibleName))->click();
    }

    void choose(const char *menu, const QString &title)
    {
        // Finds the menu by its tool button's object name, then triggers the item whose text
        // equals title.
        menuItem(menuOf(toolbar.get(), menu), title)->trigger();
    }

    ColorSplitButton *colorControl(int index)
    {
        // The cases use index 0 for text colour and 1 for highlight, relying on findChildren
        // order.
        return toolbar->findChildren<ColorSplitButton *>()[index];
    }

    std::unique_ptr<EditorViewModel> pane;
    RichEditorController *controller = nullptr;
    std::unique_ptr<EditorViewModelToolbarEditor> adapter;
    std::unique_ptr<EditorToolbar> toolbar;
};

// One toolbar action, the substrings the page JSON must then contain, and those it must not. By
// default content and the 1 to 6 range select "Hello" in helloWorld.
struct PageCase
{
    const char *label;
    std::function<void(ToolbarPageTest &)> action;
    QStringList present;
    QStringList absent = {};
    const char *content = helloWorld;
    int from = 1;
    int to = 6;
};

// One run carrying both textStyle and highlight marks, so a clearing case can show one attribute
// gone while another stays.
const char *const styled =
    R"([{"content":[{"marks":[{"attrs":{"color":"#ff0000","fontFamily":"serif","fontSize":"18pt"},"type":"textStyle"},{"attrs":{"color":"#ffff00"},"type":"highlight"}],"text":"Hello","type":"text"}],"type":"paragraph"}])";
const char *const heading =
    R"([{"attrs":{"level":2},"content":[{"text":"Hello","type":"text"}],"type":"heading"}])";

TEST_F(ToolbarPageTest, EveryCommandChangesThePagesDocument)
{
    using T = ToolbarPageTest;
    // Each case restarts from a fresh document, so no case depends on the one before it. The
    // clearing cases start from styled or heading and list both what must vanish and a sibling
    // attribute, such as fontFamily serif, that must survive.
    const PageCase cases[] = {
        {"bold", [](T &t) { t.click("굵게"); }, {R"({"type":"bold"})"}},
        {"italic", [](T &t) { t.click("기울임"); }, {R"({"type":"italic"})"}},
        {"underline", [](T &t) { t.click("밑줄"); }, {R"({"type":"underline"})"}},
        {"strike", [](T &t) { t.click("취소선"); }, {R"({"type":"strike"})"}},
        {"inline code", [](T &t) { t.click("인라인 코드"); }, {R"({"type":"code"})"}},
        {"text colour", [](T &t) { t.click("글자색 적용"); }, {R"("color":"#DC2626")"}},
        {"highlight",
         [](T &t) { t.click("형광펜 적용"); },
         {R"({"type":"highlight","attrs":{"color":"#FFF59D"}})"}},
        {"text colour swatch",
         [](T &t) {
             // The chevron opens the palette. Swatch 7 is then expected to apply #2563EB.
             t.colorControl(0)->chevronButton()->click();
             t.colorControl(0)->palettePopover()->swatches()[7]->click();
         },
         {R"("color":"#2563EB")"}},
        {"clear text colour",
         [](T &t) {
             t.colorControl(0)->chevronButton()->click();
             t.colorControl(0)->palettePopover()->clearButton()->click();
         },
         {R"("fontFamily":"serif")"},
         {R"("color":"#ff0000")"},
         styled},
        {"clear highlight",
         [](T &t) {
             // Clearing highlight must remove every occurrence of "highlight" from the JSON, while
             // the textStyle colour stays.
             t.colorControl(1)->chevronButton()->click();
             t.colorControl(1)->palettePopover()->clearButton()->click();
         },
         {R"("color":"#ff0000")"},
         {"highlight"},
         styled},
        {"bullet list", [](T &t) { t.click("글머리 기호 목록"); }, {R"("type":"bulletList")"}},
        {"ordered list", [](T &t) { t.click("번호 매기기 목록"); }, {R"("type":"orderedList")"}},
        {"task list", [](T &t) { t.click("체크리스트"); }, {R"("type":"taskList")"}},
        {"quote", [](T &t) { t.click("인용문"); }, {R"("type":"blockquote")"}},
        {"heading", [](T &t) { t.choose("headingMenu", "제목 3"); }, {R"("level":3)"}},
        {"paragraph",
         [](T &t) { t.choose("headingMenu", "본문"); },
         {R"("type":"paragraph")"},
         {"heading"},
         heading},
        {"system font",
         [](T &t) { t.choose("fontFamilyMenu", "시스템 기본"); },
         {R"("fontSize":"18pt")"},
         {R"("fontFamily":"serif")"},
         styled},
        {"font size preset",
         [](T &t) { t.choose("fontSizeMenu", "20pt"); },
         {R"("fontSize":"20pt")"}},
        {"default font size",
         [](T &t) { t.choose("fontSizeMenu", "기본값"); },
         {R"("fontFamily":"serif")"},
         {R"("fontSize":"18pt")"},
         styled},
        {"custom font size",
         [](T &t) {
             // The prompt text has blanks around 18, which the custom size parser trims.
             t.choose("fontSizeMenu", "직접 입력…");
             t.toolbar->activePrompt()->setText(" 18 ");
             t.toolbar->activePrompt()->confirmButton()->click();
         },
         {R"("fontSize":"18pt")"}},
        {"code block",
         [](T &t) { t.choose("codeBlockMenu", "C++"); },
         {R"({"type":"codeBlock","attrs":{"language":"cpp"})"}},
        {"link",
         [](T &t) {
             t.click("링크 추가");
             // A URL with & and a quote, to check that the href arrives in the JSON unaltered,
             // with the quote escaped as \".
             t.toolbar->activePrompt()->setText("https://example.com/a?b=1&c=\"2\"");
             t.toolbar->activePrompt()->confirmButton()->click();
         },
         {R"("href":"https://example.com/a?b=1&c=\"2\"")"}},
        {"rule", [](T &t) { t.click("구분선 삽입"); }, {R"("type":"horizontalRule")"}},
        {"details", [](T &t) { t.click("접을 수 있는 세부 블록 삽입"); }, {R"("type":"details")"}},
        {"table", [](T &t) { t.choose("tableMenu", "표 삽입 (3×3)"); }, {R"("type":"table")"}},
    };
    for (const PageCase &pageCase : cases) {
        SCOPED_TRACE(pageCase.label);
        start(pageCase.content, pageCase.from, pageCase.to);
        pageCase.action(*this);
        // The result is not asserted here. documentBecomes records its own failure, and the loop
        // goes on to the next case.
        documentBecomes([&](const QString &json) {
            for (const QString &text : pageCase.present) {
                if (!json.contains(text))
                    return false;
            }
            for (const QString &text : pageCase.absent) {
                if (json.contains(text))
                    return false;
            }
            return true;
        });
    }
}

TEST_F(ToolbarPageTest, TheSelectionComesBackIntoTheToolbar)
{
    // Five controls fire in a row without waiting, and only the combined final selection is
    // checked.
    start(helloWorld, 1, 6);
    click("굵게");
    choose("headingMenu", "제목 2");
    choose("fontSizeMenu", "20pt");
    choose("fontFamilyMenu", hostileFamily);
    // The main button applies the stored #DC2626 text colour.
    colorControl(0)->mainButton()->click();
    ASSERT_TRUE(selectionBecomes([](const EditorSelectionState &selection) {
        return selection.activeMarks.contains("bold") && selection.headingLevel == 2 &&
               selection.fontSize == "20pt" && selection.textColor.has_value() &&
               selection.fontFamily.has_value();
    }));
    // Compared exactly after the wait, so the family's quotes and parenthesis must arrive
    // unchanged.
    EXPECT_EQ(pane->selection().fontFamily, hostileFamily);
    EXPECT_TRUE(buttonNamed<ToolbarIconButton>(toolbar.get(), "굵게")->isActive());
    EXPECT_EQ(toolbar->findChild<QToolButton *>("headingMenu")->text(), "제목 2");
    EXPECT_EQ(toolbar->findChild<QToolButton *>("fontSizeMenu")->text(), "20pt");
    // plainToolTip turns the tooltip's HTML into visible text before comparing it with the family.
    EXPECT_EQ(plainToolTip(toolbar->findChild<QToolButton *>("fontFamilyMenu")), hostileFamily);
    colorControl(0)->chevronButton()->click();
    // With #DC2626 applied, the opened palette must report it as its reference colour.
    EXPECT_EQ(colorControl(0)->referenceHex(), "#DC2626");

    choose("fontFamilyMenu", separatorFamily);
    EXPECT_TRUE(selectionBecomes([](const EditorSelectionState &selection) {
        return selection.fontFamily == separatorFamily;
    })) << pane->selection().fontFamily.value_or("(none)").toStdString();
    // Nothing of the family's text ran as script.
    EXPECT_EQ(evaluate("typeof window.alert"), "function");
}

TEST_F(ToolbarPageTest, TableUndoAndRedoCommandsReachThePage)
{
    // A caret at 12 is the end of the 11-character "Hello world" text, which spans 1 to 12, so the
    // table is inserted after the text.
    start(helloWorld, 12, 12);
    choose("tableMenu", "표 삽입 (3×3)");
    ASSERT_TRUE(documentBecomes([](const QString &json) { return json.contains("table"); }));
    // Rows by columns of the table, and how many of its cells are header cells.
    const auto shape = [this] {
        // Prints rows x columns / header-cell count for the first table found, or "none", and
        // stops descending once a table is seen.
        return evaluate(
            "(() => { let shape = 'none'; document.querySelector('.ProseMirror').editor.state.doc"
            ".descendants((n) => { if (n.type.name !== 'table') return true;"
            " let headers = 0; n.descendants((c) => { if (c.type.name === 'tableHeader') headers++;"
            " return true; }); shape = n.childCount + 'x' + n.child(0).childCount + '/' + headers;"
            " return false; }); return shape; })()");
    };
    // The caret stays in the first row, the header row, which the row deletion removes.
    const std::pair<const char *, const char *> steps[] = {
        {"아래에 행 추가", "4x3/3"},   {"위에 행 추가", "5x3/3"},   {"행 삭제", "4x3/0"},
        {"오른쪽에 열 추가", "4x4/0"}, {"왼쪽에 열 추가", "4x5/0"}, {"열 삭제", "4x4/0"},
        {"헤더 행 전환", "4x4/4"},
    };
    EXPECT_EQ(shape(), "3x3/3");
    // Each step waits for its own shape, so it acts on the state the previous step left. For
    // example, from 5x3/3, deleting the caret's header row gives 4x3/0.
    for (const auto &[title, expected] : steps) {
        SCOPED_TRACE(title);
        choose("tableMenu", QString::fromUtf8(title));
        EXPECT_TRUE(waitFor([&] { return shape() == expected; }, 5000)) << shape().toStdString();
    }
    // Builds a cell selection over the first two tableCell nodes in document order. After the
    // header toggle these sit side by side in the second row, so merging them gives colspan 2.
    evaluate(
        "(() => { const e = document.querySelector('.ProseMirror').editor; const cells = [];"
        " e.state.doc.descendants((n, p) => { if (n.type.name === 'tableCell') cells.push(p); });"
        " e.commands.setCellSelection({ anchorCell: cells[0], headCell: cells[1] }); })()");
    choose("tableMenu", "셀 병합");
    EXPECT_TRUE(
        documentBecomes([](const QString &json) { return json.contains(R"("colspan":2)"); }));
    choose("tableMenu", "셀 분할");
    EXPECT_TRUE(
        documentBecomes([](const QString &json) { return !json.contains(R"("colspan":2)"); }));
    choose("tableMenu", "표 삭제");
    EXPECT_TRUE(documentBecomes([](const QString &json) { return !json.contains("table"); }));

    // Undo restores the table deleted just before, and redo deletes it again.
    click("실행 취소");
    EXPECT_TRUE(documentBecomes([](const QString &json) { return json.contains("table"); }));
    click("다시 실행");
    EXPECT_TRUE(documentBecomes([](const QString &json) { return !json.contains("table"); }));
}

TEST_F(ToolbarPageTest, LinksToScriptsDataAndFilesBecomeNoLink)
{
    // The last target has a leading blank and mixed case, to check how the scheme is matched.
    for (const char *target : {"javascript:alert(1)", "data:text/html,<b>x</b>",
                               "file:///etc/passwd", " JavaScript:alert(1)"}) {
        SCOPED_TRACE(target);
        start(helloWorld, 1, 6);
        click("링크 추가");
        toolbar->activePrompt()->setText(QString::fromUtf8(target));
        toolbar->activePrompt()->confirmButton()->click();
        // Bold is applied after the link so there is a document change to wait for. Once bold
        // shows, the earlier link command is taken as handled, and no link may remain.
        click("굵게");
        ASSERT_TRUE(documentBecomes([](const QString &json) { return json.contains("bold"); }));
        EXPECT_FALSE(pageDocument().contains("link"));
    }
}

TEST_F(ToolbarPageTest, TheToolbarOfAPaneFollowsItsSelection)
{
    // The toolbar is rebuilt from the pane itself, covering the constructor that takes an
    // EditorViewModel directly.
    adapter.reset();
    toolbar = std::make_unique<EditorToolbar>(*pane);
    toolbar->show();
    start(helloWorld, 1, 6);
    click("기울임");
    ASSERT_TRUE(documentBecomes([](const QString &json) { return json.contains("italic"); }));
    EXPECT_TRUE(waitFor(
        [&] { return buttonNamed<ToolbarIconButton>(toolbar.get(), "기울임")->isActive(); }, 5000));
}

} // namespace
} // namespace mossleaf
