/*
 * Tests RichEditorController against a real page. Covered are what it posts to its delegate on
 * load, edit, selection, heading change and error; how commands, find, replace and flush complete;
 * and how pasted files and attachments travel. Further tests check how a crashed page, a failed
 * load and missing resources are reported, and which navigations and link clicks leave the page.
 * Most tests use PageFixture: they take the delegate's event count before acting and wait for
 * events that arrive after it. The load tests build their own controller so they can break the
 * page before it starts.
 */
#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridge.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "Features/Editor/WebView/WebEditorResources.h"
#include "Fixtures.h"
#include "OpenedUrls.h"
#include "PageFixture.h"
#include "QtPrinters.h"

#include "WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QPixmap>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWidget>

#include <csignal>
#include <functional>
#include <limits>

// The resource functions must be declared outside any namespace.
static void unregisterPageResources()
{
    // Removes the web_editor resources; registerPageResources adds them back.
    Q_CLEANUP_RESOURCE(web_editor);
}

static void registerPageResources()
{
    Q_INIT_RESOURCE(web_editor);
}

namespace mossleaf {
namespace {

using Kind = RecordingDelegate::Kind;

// Adds nothing to PageFixture; it only names the suite.
class RichEditorControllerTest : public PageFixture
{
};

TEST_F(RichEditorControllerTest, PostsReadyOnceThePageCanTakeCalls)
{
    // Exactly one ready arrives for the page, and it comes from the bridge the controller exposes.
    EXPECT_EQ(delegate.count(Kind::ready), 1);
    EXPECT_EQ(delegate.lastBridge, controller->bridge());
    EXPECT_EQ(evaluate(QStringLiteral("typeof window.MossleafBridge.loadDocument")).toString(),
              QStringLiteral("function"));
}

TEST_F(RichEditorControllerTest, ALoadedDocumentComesBackUnchangedAfterAnEditAndItsUndo)
{
    // Loading posts no document, so an edit followed by its undo makes the page report the note it
    // holds.
    loadJson(everyKindDocument);
    const qsizetype before = delegate.events.size();
    controller->applyCommand(QStringLiteral("insertTextAtEnd"),
                             QVariantMap{{QStringLiteral("text"), QStringLiteral("x")}});
    // Waits for the edit's report before undoing, so the next report is the undo's.
    ASSERT_TRUE(nextDocument(before));
    const qsizetype afterEdit = delegate.events.size();
    controller->applyCommand(QStringLiteral("undo"));
    const std::optional<EditorDocument> reported = nextDocument(afterEdit);
    ASSERT_TRUE(reported);
    // Byte equality covers the key order, escaped slashes and null attributes exactly as the page
    // writes them. In the plain-text check that follows, the horizontal rule, the image and the
    // attachment each give an empty line.
    EXPECT_EQ(reported->jsonData(), everyKindDocument);
    // The page's plain text: one line per text block, a hard break starts a line too.
    EXPECT_EQ(
        delegate.last(Kind::document)->text,
        QStringLiteral("제목\nplain bolditalicunderlinestrikecodelinkstyledmarked23\n다음 줄\n"
                       "bullet\nthird\ndone\ntodo\nquoted\nint x = 1;\nreturn x;\n\n"
                       "H1\nH2\nc1\nc2\n요약\n숨은 내용\n\n\n끝"));

    // Half a second lets the page paint before the grab. The image goes to the build directory,
    // and only its save is checked.
    QElapsedTimer settle;
    settle.start();
    waitFor([&] { return settle.elapsed() > 500; });
    const QString path = QStringLiteral(QT_TESTCASE_BUILDDIR "/editor-every-kind.png");
    EXPECT_TRUE(controller->webView()->grab().save(path)) << path.toStdString();
}

// Composes one syllable the way a Hangul input method does: growing preedit text, then the
// commit of the finished syllable.
void compose(QWidget *input, const QStringList &preedits, const QString &commit)
{
    // Each preedit replaces the one before it, as an input method grows a syllable. The final
    // event carries no preedit and commits the syllable.
    for (const QString &preedit : preedits) {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(input, &event);
    }
    QInputMethodEvent event;
    event.setCommitString(commit);
    QCoreApplication::sendEvent(input, &event);
}

TEST_F(RichEditorControllerTest, TypesKoreanThroughRealKeyAndInputMethodEvents)
{
    loadJson(
        R"({"content":[{"content":[{"text":"메모: ","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    controller->focusEditor();
    QWidget *input = controller->webView()->focusProxy();
    ASSERT_NE(input, nullptr);
    input->setFocus();
    ASSERT_TRUE(waitFor([&] {
        return evaluate(QStringLiteral("document.activeElement.classList.contains('ProseMirror')"))
            .toBool();
    }));

    // End puts the caret after the existing text, so the typed text continues the paragraph.
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, QStringLiteral("Hi "));
    compose(input, {QStringLiteral("ㅇ"), QStringLiteral("아"), QStringLiteral("안")},
            QStringLiteral("안"));
    compose(input, {QStringLiteral("ㄴ"), QStringLiteral("녀"), QStringLiteral("녕")},
            QStringLiteral("녕"));
    // Return splits the paragraph: the plain text joins the two halves with a newline, and the
    // document gets a second paragraph.
    QTest::keyClick(input, Qt::Key_Return);
    compose(input, {QStringLiteral("ㅎ"), QStringLiteral("하"), QStringLiteral("한")},
            QStringLiteral("한"));
    compose(input, {QStringLiteral("ㄱ"), QStringLiteral("그"), QStringLiteral("글")},
            QStringLiteral("글"));

    const QString expected = QStringLiteral("메모: Hi 안녕\n한글");
    const RecordingDelegate::Event *event =
        delegate.waitFor(Kind::document, [&](const auto &event) { return event.text == expected; });
    // When no match arrived, prints the latest posted text.
    ASSERT_NE(event, nullptr) << (delegate.last(Kind::document)
                                      ? delegate.last(Kind::document)->text.toStdString()
                                      : std::string("no docChanged"));
    EXPECT_EQ(
        event->document->jsonData(),
        QByteArray(
            R"({"content":[{"content":[{"text":"메모: Hi 안녕","type":"text"}],"type":"paragraph"},{"content":[{"text":"한글","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})"));

    // Give the compositor time to present the typed text before grabbing it.
    QElapsedTimer settle;
    settle.start();
    waitFor([&] { return settle.elapsed() > 500; });
    const QString path = QStringLiteral(QT_TESTCASE_BUILDDIR "/editor-korean.png");
    EXPECT_TRUE(controller->webView()->grab().save(path)) << path.toStdString();
}

// A page that was never shown, as the export uses it: it renders the document by the time
// loadDocument returns, and loading posts no change.
TEST(RichEditorControllerHiddenTest, RendersTheDocumentWhenLoadDocumentReturns)
{
    RecordingDelegate delegate;
    RichEditorController controller;
    controller.setDelegate(&delegate);
    // Up to 20 seconds for ready on the hidden page.
    ASSERT_NE(delegate.waitFor(Kind::ready, 0, 20000), nullptr);

    // The dark theme shows as a dark class on the root element, checked below.
    controller.setTheme(true);
    controller.load(EditorDocument::decode(everyKindDocument));
    // The markup is read as soon as load returns, with no wait for a frame, so the render must
    // already be complete.
    const QString html =
        evaluateIn(controller.page(),
                   QStringLiteral("document.getElementById('editor-root').innerHTML"))
            .toString();
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>제목</h1>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>bold</strong>")));
    EXPECT_TRUE(html.contains(QStringLiteral("숨은 내용")));
    EXPECT_TRUE(html.contains(QStringLiteral("report.pdf")));
    EXPECT_TRUE(evaluateIn(controller.page(),
                           QStringLiteral("document.documentElement.classList.contains('dark')"))
                    .toBool());

    // Waits 300 ms for late events. None may be a document change, and from the start neither a
    // change nor an error was posted.
    const qsizetype before = delegate.events.size();
    waitFor([] { return false; }, 300);
    for (qsizetype i = before; i < delegate.events.size(); ++i)
        EXPECT_NE(delegate.events.at(i).kind, Kind::document);
    EXPECT_EQ(delegate.count(Kind::document), 0);
    EXPECT_EQ(delegate.count(Kind::error), 0);
}

// Positions used by the cases below: the heading's text starts at 1 with "Bold" at 7, and the
// paragraph's text starts at 13. The second heading opens at 33, the list item's text starts at
// 44, and the code text starts at 52 with its newline at 56.
const QByteArray selectionDocument = QByteArrayLiteral(
    R"({"content":[)"
    R"({"attrs":{"level":1},"content":[{"text":"Title ","type":"text"},{"marks":[{"type":"bold"}],"text":"Bold","type":"text"}],"type":"heading"},)"
    R"({"content":[{"text":"plain ","type":"text"},)"
    R"({"marks":[{"attrs":{"class":null,"href":"https:\/\/example.com","rel":null,"target":null,"title":null},"type":"link"}],"text":"site","type":"text"},)"
    R"({"marks":[{"attrs":{"color":"#ff0000","fontFamily":"serif","fontSize":"18pt"},"type":"textStyle"}],"text":"style","type":"text"},)"
    R"({"marks":[{"attrs":{"color":"#ffff00"},"type":"highlight"}],"text":"mark","type":"text"}],"type":"paragraph"},)"
    R"({"attrs":{"level":2},"content":[{"text":"Second","type":"text"}],"type":"heading"},)"
    R"({"content":[{"content":[{"content":[{"text":"item","type":"text"}],"type":"paragraph"}],"type":"listItem"}],"type":"bulletList"},)"
    R"({"attrs":{"language":"cpp"},"content":[{"text":"code\nmore","type":"text"}],"type":"codeBlock"})"
    R"(],"schemaVersion":1,"type":"doc"})");

TEST_F(RichEditorControllerTest, ReportsTheHeadingsOfALoadedDocument)
{
    const qsizetype before = delegate.events.size();
    loadJson(selectionDocument);
    const RecordingDelegate::Event *event = delegate.waitFor(Kind::headings, before);
    ASSERT_NE(event, nullptr);
    // Each outline entry holds the heading's start position, its level and its text. Mark
    // boundaries are dropped from "Title Bold".
    EXPECT_EQ(event->headings, (QList<HeadingOutlineItem>{{0, 1, QStringLiteral("Title Bold")},
                                                          {33, 2, QStringLiteral("Second")}}));

    const qsizetype afterLoad = delegate.events.size();
    // Position 35 lies inside "Second". setParagraph turns that heading into a paragraph, so the
    // next outline holds only the first heading.
    select(35, 35);
    controller->applyCommand(QStringLiteral("setParagraph"));
    event = delegate.waitFor(
        Kind::headings, [](const auto &event) { return event.headings.size() == 1; }, afterLoad);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->headings.first().text, QStringLiteral("Title Bold"));
}

struct SelectionCase
{
    const char *label;
    int from;
    int to;
    EditorSelectionState expected;
};

// empty follows from from == to. Fields not set here keep what a default EditorSelectionState
// holds, and each case must match them.
EditorSelectionState selectionState(qint64 from, qint64 to, qint64 line, qint64 column,
                                    QList<QString> marks, QString blockType)
{
    EditorSelectionState state;
    state.from = from;
    state.to = to;
    state.empty = from == to;
    state.line = line;
    state.column = column;
    state.activeMarks = std::move(marks);
    state.activeBlockType = std::move(blockType);
    return state;
}

class SelectionTest : public PageFixture, public testing::WithParamInterface<SelectionCase>
{
};

// gtest uses this to print a case by its label.
void PrintTo(const SelectionCase &selection, std::ostream *out)
{
    *out << selection.label;
}

TEST_P(SelectionTest, ReportsWhatIsInEffectAtTheSelection)
{
    loadJson(selectionDocument);
    const qsizetype before = delegate.events.size();
    select(GetParam().from, GetParam().to);
    // Waits for the event with the requested range, skipping any earlier selection reports.
    const RecordingDelegate::Event *event = delegate.waitFor(
        Kind::selection,
        [&](const auto &event) {
            return event.selection->from == GetParam().from && event.selection->to == GetParam().to;
        },
        before);
    ASSERT_NE(event, nullptr);
    // Compares the whole state, so every field the page reports at this position must appear in
    // the expected value.
    EXPECT_EQ(*event->selection, GetParam().expected);
}

// Lines count the heading as 1, the paragraph as 2, the second heading as 3, the list item as 4
// and the code lines as 5 and 6. The column counts from 1 at the start of the block's text up to
// `to`: 9 - 1 + 1 = 9 in the heading, 21 - 13 + 1 = 9 for the link, and 18 - 13 + 1 = 6 for the
// range selecting "lain". In the code block, 59 - 57 + 1 = 3.
const SelectionCase selectionCases[] = {
    {"boldInHeading", 9, 9,
     [] {
         auto state =
             selectionState(9, 9, 1, 9, {QStringLiteral("bold")}, QStringLiteral("heading"));
         state.headingLevel = 1;
         return state;
     }()},
    {"link", 21, 21,
     [] {
         auto state =
             selectionState(21, 21, 2, 9, {QStringLiteral("link")}, QStringLiteral("paragraph"));
         state.linkHref = QStringLiteral("https://example.com");
         return state;
     }()},
    {"textStyle", 25, 25,
     [] {
         auto state = selectionState(25, 25, 2, 13, {QStringLiteral("textStyle")},
                                     QStringLiteral("paragraph"));
         state.textColor = QStringLiteral("#ff0000");
         state.fontSize = QStringLiteral("18pt");
         state.fontFamily = QStringLiteral("serif");
         return state;
     }()},
    {"highlight", 30, 30,
     [] {
         auto state = selectionState(30, 30, 2, 18, {QStringLiteral("highlight")},
                                     QStringLiteral("paragraph"));
         state.highlightColor = QStringLiteral("#ffff00");
         return state;
     }()},
    {"range", 14, 18,
     [] {
         auto state = selectionState(14, 18, 2, 6, {}, QStringLiteral("paragraph"));
         state.selectedText = QStringLiteral("lain");
         return state;
     }()},
    {"listItem", 46, 46, selectionState(46, 46, 4, 3, {}, QStringLiteral("bulletList"))},
    {"secondLineOfCode", 59, 59,
     [] {
         auto state = selectionState(59, 59, 6, 3, {}, QStringLiteral("codeBlock"));
         state.codeBlockLanguage = QStringLiteral("cpp");
         return state;
     }()},
};

// Names each instance by its label.
INSTANTIATE_TEST_SUITE_P(Selections, SelectionTest, testing::ValuesIn(selectionCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(RichEditorControllerTest, MovesTheSelectionToAHeadingAndToALine)
{
    loadJson(selectionDocument);
    qsizetype before = delegate.events.size();
    controller->applyCommand(QStringLiteral("scrollToHeading"),
                             QVariantMap{{QStringLiteral("pos"), 33}});
    const RecordingDelegate::Event *event = delegate.waitFor(
        Kind::selection, [](const auto &event) { return event.selection->from == 34; }, before);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->selection->line, 3);
    EXPECT_EQ(event->selection->headingLevel, 2);

    before = delegate.events.size();
    controller->applyCommand(QStringLiteral("goToLine"), QVariantMap{{QStringLiteral("line"), 6}});
    event = delegate.waitFor(
        Kind::selection, [](const auto &event) { return event.selection->line == 6; }, before);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->selection->column, 1);
    EXPECT_EQ(event->selection->codeBlockLanguage, QStringLiteral("cpp"));

    before = delegate.events.size();
    controller->applyCommand(QStringLiteral("goToLine"), QVariantMap{{QStringLiteral("line"), 99}});
    event = delegate.waitFor(
        Kind::selection, [](const auto &event) { return event.selection->line != 6; }, before, 500);
    EXPECT_EQ(event, nullptr) << "a line past the end stays on the last line";
}

// Sends the command and returns the count handed to its completion.
int replacements(RichEditorController &controller, bool all, const QString &query,
                 const QString &replacement, bool caseSensitive)
{
    // If the completion never runs, count stays empty; -1 is then returned after the default wait
    // and the EXPECT fails.
    std::optional<int> count;
    const auto completion = [&](int replaced) { count = replaced; };
    if (all)
        controller.replaceAll(query, replacement, caseSensitive, completion);
    else
        controller.replaceCurrentMatch(query, replacement, caseSensitive, completion);
    waitFor([&] { return count.has_value(); });
    EXPECT_TRUE(count.has_value());
    return count.value_or(-1);
}

// CAT carries a bold mark, so the matches span separate text nodes.
const QByteArray catsDocument = QByteArrayLiteral(
    R"({"content":[{"content":[{"text":"Cat cat ","type":"text"},{"marks":[{"type":"bold"}],"text":"CAT","type":"text"},{"text":" dog","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");

TEST_F(RichEditorControllerTest, ReplaceAllReportsHowManyItReplaced)
{
    struct Case
    {
        bool caseSensitive;
        const char *replacement;
        int count;
        const char *plainText;
    };
    // Case-insensitive, all three spellings become dog; case-sensitive, only the lowercase cat
    // does. The empty replacement deletes the three words and keeps their spaces, giving three
    // spaces and dog.
    const Case cases[] = {
        {false, "dog", 3, "dog dog dog dog"},
        {true, "dog", 1, "Cat dog CAT dog"},
        {false, "", 3, "   dog"},
    };
    for (const Case &replace : cases) {
        // The note is reloaded for each case, since each replace changes it.
        loadJson(catsDocument);
        const qsizetype before = delegate.events.size();
        EXPECT_EQ(replacements(*controller, true, QStringLiteral("cat"),
                               QString::fromUtf8(replace.replacement), replace.caseSensitive),
                  replace.count);
        const std::optional<EditorDocument> document = nextDocument(before);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->plainText(), QString::fromUtf8(replace.plainText));
    }
}

TEST_F(RichEditorControllerTest, ReplaceCurrentMatchWalksThroughTheMatches)
{
    loadJson(catsDocument);
    // The caret sits at the start, so the current match is the first Cat.
    select(1, 1);
    qsizetype before = delegate.events.size();
    EXPECT_EQ(replacements(*controller, false, QStringLiteral("cat"), QStringLiteral("x"), false),
              1);
    std::optional<EditorDocument> document = nextDocument(before);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->plainText(), QStringLiteral("x cat CAT dog"));
    // After the replace, the selection moves on to the next match, the lowercase cat.
    const RecordingDelegate::Event *selection = delegate.waitFor(
        Kind::selection, [](const auto &event) { return !event.selection->empty; }, before);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->selection->selectedText, QStringLiteral("cat"));

    before = delegate.events.size();
    // The second call replaces that selected match.
    EXPECT_EQ(replacements(*controller, false, QStringLiteral("cat"), QStringLiteral("x"), false),
              1);
    document = nextDocument(before);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->plainText(), QStringLiteral("x x CAT dog"));

    // A query with no match, and an empty query to replaceAll, both complete with 0.
    EXPECT_EQ(replacements(*controller, false, QStringLiteral("zebra"), QStringLiteral("x"), false),
              0);
    EXPECT_EQ(replacements(*controller, true, QStringLiteral(""), QStringLiteral("x"), false), 0);
}

TEST_F(RichEditorControllerTest, FindsInTheRenderedPage)
{
    loadJson(catsDocument);
    // The web view searches what it has painted, so let the loaded document reach the screen.
    evaluate(QStringLiteral("window.painted = false; requestAnimationFrame(() => "
                            "requestAnimationFrame(() => { window.painted = true; }))"));
    ASSERT_TRUE(waitFor([&] { return evaluate(QStringLiteral("window.painted")).toBool(); }));
    struct Case
    {
        const char *text;
        bool backwards;
        bool caseSensitive;
        bool found;
    };
    // Backwards search still finds cat. Case-sensitive cAT matches none of Cat, cat and CAT.
    const Case cases[] = {
        {"dog", false, false, true},
        {"cat", true, false, true},
        {"cAT", false, true, false},
        {"zebra", false, false, false},
    };
    for (const Case &find : cases) {
        std::optional<bool> found;
        controller->find(QString::fromUtf8(find.text), find.backwards, find.caseSensitive,
                         [&](bool matchFound) { found = matchFound; });
        waitFor([&] { return found.has_value(); });
        EXPECT_EQ(found, std::optional<bool>(find.found)) << find.text;
    }

    bool called = false;
    // An empty query never calls its completion; 300 ms pass without it.
    controller->find(QString(), false, false, [&](bool) { called = true; });
    waitFor([&] { return called; }, 300);
    EXPECT_FALSE(called);
}

TEST_F(RichEditorControllerTest, ADocumentThePageCannotShowIsReportedAndLocked)
{
    // This first note's text must disappear when a later load fails.
    loadJson(
        R"({"content":[{"content":[{"text":"Previous note","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    struct Case
    {
        const char *label;
        EditorDocument document;
        const char *message;
    };
    // Infinity cannot be written as JSON, so encoding this document fails.
    EditorDocument unencodable = EditorDocument::fromPlainText(QStringLiteral("x"));
    unencodable.content.first().attrs =
        JSONObject{{QStringLiteral("width"), std::numeric_limits<double>::infinity()}};
    const Case cases[] = {
        {"unknown node", EditorDocument({EditorNode(QStringLiteral("mystery"))}),
         "문서를 편집기에 표시할 수 없습니다"},
        {"not encodable", unencodable, "문서를 JSON으로 쓸 수 없습니다."},
    };
    for (const Case &failure : cases) {
        SCOPED_TRACE(failure.label);
        const qsizetype before = delegate.events.size();
        controller->load(failure.document);
        const RecordingDelegate::Event *error = delegate.waitFor(Kind::error, before);
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->text.startsWith(QString::fromUtf8(failure.message)))
            << error->text.toStdString();
        // After a failed load, the previous note's text is gone and the editor is not editable.
        EXPECT_FALSE(evaluate(QStringLiteral("document.getElementById('editor-root').innerText"))
                         .toString()
                         .contains(QStringLiteral("Previous")));
        EXPECT_FALSE(
            evaluate(QStringLiteral("document.querySelector('.ProseMirror').editor.isEditable"))
                .toBool());
        // Even when made editable, an insert posts no change. The 1 ms wait after 300 ms reads the
        // list without waiting further.
        controller->setEditable(true);
        controller->applyCommand(QStringLiteral("insertTextAtEnd"),
                                 QVariantMap{{QStringLiteral("text"), QStringLiteral("typed")}});
        waitFor([] { return false; }, 300);
        EXPECT_EQ(delegate.waitFor(Kind::document, before, 1), nullptr)
            << "nothing may be saved over the note";

        // A good load afterwards makes the editor editable again.
        loadJson(
            R"({"content":[{"content":[{"text":"Previous note","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
        EXPECT_TRUE(
            evaluate(QStringLiteral("document.querySelector('.ProseMirror').editor.isEditable"))
                .toBool());
    }
}

// A change still waiting to be posted goes out before another document replaces it.
TEST_F(RichEditorControllerTest, PostsAPendingChangeBeforeLoadingAnotherDocument)
{
    loadJson(
        R"({"content":[{"content":[{"text":"first","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    const qsizetype before = delegate.events.size();
    // One script inserts at position 6, the end of "first", and calls loadDocument at once, before
    // the page has posted the edit.
    evaluate(QStringLiteral(R"JS(
        const editor = document.querySelector('.ProseMirror').editor;
        editor.view.dispatch(editor.state.tr.insertText('!', 6));
        MossleafBridge.loadDocument({ content: [{ type: 'paragraph', content: [{ type: 'text', text: 'second' }] }] });
    )JS"));
    const std::optional<EditorDocument> document = nextDocument(before);
    ASSERT_TRUE(document);
    // The posted change is the edited first note, and the page then shows the second.
    EXPECT_EQ(document->plainText(), QStringLiteral("first!"));
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('editor-root').innerText"))
                  .toString()
                  .trimmed(),
              QStringLiteral("second"));
}

TEST_F(RichEditorControllerTest, UndoDoesNotReachBackIntoThePreviousDocument)
{
    loadJson(
        R"({"content":[{"content":[{"text":"first","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    // This edit belongs to the first note's undo history.
    controller->applyCommand(QStringLiteral("insertTextAtEnd"),
                             QVariantMap{{QStringLiteral("text"), QStringLiteral("edit")}});
    loadJson(
        R"({"content":[{"content":[{"text":"second","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    const qsizetype before = delegate.events.size();
    // Undo after loading another note finds nothing to undo: no change is posted and the text
    // stays second.
    controller->applyCommand(QStringLiteral("undo"));
    waitFor([] { return false; }, 300);
    EXPECT_EQ(delegate.waitFor(Kind::document, before, 1), nullptr);
    EXPECT_EQ(evaluate(QStringLiteral("document.getElementById('editor-root').innerText"))
                  .toString()
                  .trimmed(),
              QStringLiteral("second"));
}

TEST_F(RichEditorControllerTest, AttachesPastedFiles)
{
    loadJson(
        R"({"content":[{"content":[{"text":"files","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    // The caret goes to position 6, the end of "files", where the pasted file lands.
    select(6, 6);
    const qsizetype before = delegate.events.size();
    // A synthetic paste event carrying one file.
    evaluate(QStringLiteral(R"JS(
        const data = new DataTransfer();
        data.items.add(new File(['hello'], '보고서.txt', { type: 'text/plain' }));
        document.querySelector('.ProseMirror').dispatchEvent(
            new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    )JS"));
    const RecordingDelegate::Event *saved = delegate.waitFor(Kind::saveAttachment, before);
    ASSERT_NE(saved, nullptr);
    const SaveAttachmentPayload attachment = *saved->saved;
    EXPECT_EQ(attachment.fileName, QStringLiteral("보고서.txt"));
    EXPECT_EQ(attachment.mimeType, QStringLiteral("text/plain"));
    // The file body arrives base64-encoded, and the page assigns a 36-character attachment id.
    EXPECT_EQ(attachment.base64Data, QStringLiteral("aGVsbG8="));
    EXPECT_EQ(attachment.attachmentId.size(), 36);

    // The document gains a second block, the attachment node, whose id equals the one handed to
    // save.
    const RecordingDelegate::Event *changed = delegate.waitFor(
        Kind::document, [](const auto &event) { return event.document->content.size() == 2; },
        before);
    ASSERT_NE(changed, nullptr);
    const EditorNode node = changed->document->content.at(1);
    EXPECT_EQ(node.type, QStringLiteral("fileAttachment"));
    ASSERT_TRUE(node.attrs);
    EXPECT_EQ(node.attrs->value(QStringLiteral("attachmentId")),
              JSONValue(attachment.attachmentId));

    const qsizetype beforeOpen = delegate.events.size();
    // A double-click on the attachment asks the delegate to open it, with the same id and file
    // name.
    evaluate(QStringLiteral("document.querySelector('.file-attachment').dispatchEvent("
                            "new MouseEvent('dblclick', { bubbles: true }))"));
    const RecordingDelegate::Event *opened = delegate.waitFor(Kind::openAttachment, beforeOpen);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->opened->attachmentId, attachment.attachmentId);
    EXPECT_EQ(opened->opened->fileName, QStringLiteral("보고서.txt"));
}

TEST_F(RichEditorControllerTest, ReportsAnUnknownCommand)
{
    const qsizetype before = delegate.events.size();
    // The error names the unknown command after its fixed prefix.
    controller->applyCommand(QStringLiteral("toggleBlink"));
    const RecordingDelegate::Event *error = delegate.waitFor(Kind::error, before);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text, QStringLiteral("알 수 없는 편집 명령입니다: toggleBlink"));
}

const QByteArray firstDocument = QByteArrayLiteral(
    R"({"content":[{"content":[{"text":"first","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");

// An edit the page has not posted yet is handed over by a flush, once, before its completion.
TEST_F(RichEditorControllerTest, FlushHandsOverAnEditThePageHasNotPostedYet)
{
    loadJson(firstDocument);
    const qsizetype before = delegate.events.size();
    bool flushed = false;
    // Nothing is pending right after a load, so the completion runs before any document has been
    // posted.
    controller->flushPendingChanges([&] {
        EXPECT_EQ(delegate.count(Kind::document), 0) << "nothing was pending";
        flushed = true;
    });
    ASSERT_TRUE(waitFor([&] { return flushed; }));

    // Two edits: the first is posted, the second normally still waits in the page when the
    // flush asks right behind it.
    evaluate(QStringLiteral(R"JS(
        (() => {
            const editor = document.querySelector('.ProseMirror').editor;
            editor.view.dispatch(editor.state.tr.insertText('1', 6));
        })();
    )JS"));
    // Waits for the edit inserting 1 to be posted, giving first1.
    ASSERT_NE(delegate.waitFor(Kind::document, before), nullptr);
    // runJavaScript does not wait for the script, so this edit and the flush follow each other
    // with no event loop turn in between.
    controller->page()->runJavaScript(QStringLiteral(R"JS(
        (() => {
            const editor = document.querySelector('.ProseMirror').editor;
            editor.view.dispatch(editor.state.tr.insertText('2', 7));
        })();
    )JS"));
    flushed = false;
    QStringList textsAtCompletion;
    // At completion both states have been delivered: first1 posted normally, and first12 handed
    // over by the flush.
    controller->flushPendingChanges([&] {
        for (const RecordingDelegate::Event &event : delegate.events)
            if (event.kind == Kind::document)
                textsAtCompletion.append(event.text);
        flushed = true;
    });
    ASSERT_TRUE(waitFor([&] { return flushed; }));
    EXPECT_EQ(textsAtCompletion,
              (QStringList{QStringLiteral("first1"), QStringLiteral("first12")}));
    // 300 ms later there are still two changes, so the handed-over edit is not posted again.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(delegate.count(Kind::document), 2) << "the handed-over edit is not posted again";
}

// A surrogate pair split inside the page must not make its changes unreadable here.
TEST_F(RichEditorControllerTest, SplitSurrogatePairsArriveAsReplacementCharacters)
{
    loadJson(firstDocument);
    // Each script is a JS string literal. The first holds a lone high surrogate between letters.
    // The second holds a low surrogate followed by a high one. The third holds an escaped
    // backslash-u text before a well-formed pair. Each lone half must arrive as U+FFFD, and the
    // pair must come through intact.
    const struct
    {
        const char *script;
        const char16_t *expected;
    } cases[] = {
        {"'a\\uD83Db'", u"a\uFFFDb"},
        {"'\\uDE00\\uD83D'", u"\uFFFD\uFFFD"},
        {"'\\\\uD83D \\uD83D\\uDE00'", u"\\uD83D \U0001F600"},
    };
    for (const auto &[script, expected] : cases) {
        const qsizetype before = delegate.events.size();
        evaluate(QStringLiteral("document.querySelector('.ProseMirror').editor.commands"
                                ".insertContent(%1)")
                     .arg(QLatin1String(script)));
        const std::optional<EditorDocument> document = nextDocument(before);
        ASSERT_TRUE(document) << script;
        EXPECT_TRUE(document->plainText().contains(QString::fromUtf16(expected))) << script;
        // No error may be reported either.
        EXPECT_EQ(delegate.count(Kind::error), 0) << script;
    }
}

// A page whose process is gone shows nothing; the owner is told, and flushes still finish.
TEST_F(RichEditorControllerTest, ReportsThePageProcessEnding)
{
    loadJson(firstDocument);
    // The renderer's process id must be positive for kill to reach it.
    const qint64 pid = controller->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    const qsizetype before = delegate.events.size();
    // SIGKILL ends the renderer with no chance for the page to run anything.
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    const RecordingDelegate::Event *error = delegate.waitFor(Kind::error, before);
    ASSERT_NE(error, nullptr);
    waitFor([] { return false; }, 300);
    // Killed while still loading, the page also fails its load; that is not a second report.
    ASSERT_EQ(delegate.count(Kind::error), 1);
    EXPECT_EQ(error->text, QStringLiteral("편집기 페이지가 예기치 않게 종료되었습니다."));

    bool flushed = false;
    // With no page to ask, the flush completes at once: flushed is checked with no wait.
    controller->flushPendingChanges([&] { flushed = true; });
    EXPECT_TRUE(flushed);
}

// Runs a function while the program carries no editor page resources.
void withoutPageResources(const std::function<void()> &body)
{
    // The resources are registered again after body runs, also when an ASSERT inside body returns
    // from it early.
    unregisterPageResources();
    body();
    registerPageResources();
}

TEST(RichEditorControllerLoadTest, ReportsMissingPageResourcesOnceTheOwnerAttaches)
{
    withoutPageResources([] {
        // With the resources removed, indexUrl gives no address.
        EXPECT_FALSE(WebEditorResources::indexUrl());
        RecordingDelegate delegate;
        RichEditorController controller;
        controller.setDelegate(&delegate);
        // The error arrives after setDelegate, and it stays the only event for the next 300 ms.
        const RecordingDelegate::Event *error = delegate.waitFor(Kind::error, 0, 2000);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text,
                  QStringLiteral("WebEditor 리소스를 찾을 수 없습니다 (앱 번들 손상 가능성)."));
        waitFor([] { return false; }, 300);
        EXPECT_EQ(delegate.events.size(), 1);
    });
    // Once registered again, the index URL is the qrc page.
    EXPECT_EQ(WebEditorResources::indexUrl(), QUrl(QStringLiteral("qrc:/WebEditor/index.html")));
}

// Blocks every request of a profile, as a damaged or missing page would fail.
class BlockEverything : public QWebEngineUrlRequestInterceptor
{
public:
    // Blocking every request makes the page's own load fail.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override { info.block(true); }
};

TEST(RichEditorControllerLoadTest, ReportsAPageThatFailsToLoad)
{
    RecordingDelegate delegate;
    BlockEverything blocker;
    RichEditorController controller;
    // The interceptor is installed before setDelegate.
    controller.page()->profile()->setUrlRequestInterceptor(&blocker);
    controller.setDelegate(&delegate);
    const RecordingDelegate::Event *error = delegate.waitFor(Kind::error, 0, 20000);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text, QStringLiteral("편집기 페이지를 불러올 수 없습니다."));
    // A page that fails to load never posts ready.
    EXPECT_EQ(delegate.count(Kind::ready), 0);
}

// A pane view can be torn down with the view it showed and built again: it gets a new view of
// the same page, document included.
TEST_F(RichEditorControllerTest, GivesANewViewOfTheSamePageWhenTheOldOneIsGone)
{
    loadJson(
        R"({"content":[{"content":[{"text":"still here","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    {
        // The old view is reparented into a pane that is destroyed at the end of the scope, and
        // the view goes with it.
        QWidget pane;
        controller->webView()->setParent(&pane);
    }
    // webView() then gives a new view over the same page, and the page's document is unchanged.
    RichEditorWebView *view = controller->webView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->page(), controller->page());
    EXPECT_TRUE(evaluate(QStringLiteral("document.getElementById('editor-root').innerText"))
                    .toString()
                    .contains(QStringLiteral("still here")));
}

TEST_F(RichEditorControllerTest, AppliesThePageZoomAsGiven)
{
    // Both values, above and below 1, are applied unchanged.
    controller->setPageZoom(3.0);
    EXPECT_DOUBLE_EQ(controller->page()->zoomFactor(), 3.0);
    controller->setPageZoom(0.5);
    EXPECT_DOUBLE_EQ(controller->page()->zoomFactor(), 0.5);
}

TEST_F(RichEditorControllerTest, TwoControllersKeepSeparateStorage)
{
    RecordingDelegate otherDelegate;
    // A second controller with its own delegate, alive alongside the fixture's.
    RichEditorController other;
    other.setDelegate(&otherDelegate);
    ASSERT_NE(otherDelegate.waitFor(Kind::ready, 0, 20000), nullptr);
    // Each controller has its own off-the-record profile. Storage written through one page is not
    // seen by the other, where getItem returns null.
    EXPECT_TRUE(controller->page()->profile()->isOffTheRecord());
    EXPECT_NE(controller->page()->profile(), other.page()->profile());
    evaluate(QStringLiteral("localStorage.setItem('probe', 'one')"));
    EXPECT_EQ(evaluate(QStringLiteral("localStorage.getItem('probe')")).toString(),
              QStringLiteral("one"));
    EXPECT_TRUE(evaluateIn(other.page(), QStringLiteral("localStorage.getItem('probe')")).isNull());
}

class NavigationTest : public PageFixture
{
protected:
    // Clicks the middle of the first element matching the selector with a real mouse event.
    void click(const QString &selector)
    {
        // Takes the centre of the element's box in the view and truncates it to whole pixels for
        // the mouse event.
        const QVariantList box =
            evaluate(QStringLiteral("(() => { const r = document.querySelector('%1')"
                                    ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                    "r.y + r.height / 2]; })()")
                         .arg(selector))
                .toList();
        ASSERT_EQ(box.size(), 2);
        // The click goes to the focus proxy, the widget that takes input for the view.
        QTest::mouseClick(controller->webView()->focusProxy(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(int(box.at(0).toDouble()), int(box.at(1).toDouble())));
    }

    // The view still shows the editor page with its document.
    void expectPageKept(const QString &text)
    {
        // The page stays at the editor's qrc address, with its bridge object and its document.
        EXPECT_EQ(controller->page()->url(), QUrl(QStringLiteral("qrc:/WebEditor/index.html")));
        EXPECT_EQ(evaluate(QStringLiteral("typeof window.MossleafBridge")).toString(),
                  QStringLiteral("object"));
        EXPECT_TRUE(evaluate(QStringLiteral("document.getElementById('editor-root').innerText"))
                        .toString()
                        .contains(text));
    }

    // Registered for all five schemes, so any address the view hands to the desktop is recorded.
    // This includes file and smb addresses, which must not leave.
    OpenedUrls opened{{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                       QStringLiteral("file"), QStringLiteral("smb")}};
};

const QByteArray keptDocument = QByteArrayLiteral(
    R"({"content":[{"content":[{"text":"keep me","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");

TEST_F(NavigationTest, RefusesNavigationsThePageStarts)
{
    loadJson(keptDocument);
    // A popup, two outside addresses, the page's own address and a reload are each refused. The
    // page keeps its document, nothing opens, and neither an error nor a second ready arrives.
    evaluate(QStringLiteral("window.open('https://example.com/popup')"));
    evaluate(QStringLiteral("location.href = 'https://example.com/away'"));
    evaluate(QStringLiteral("location.href = 'file:///etc/hosts'"));
    evaluate(QStringLiteral("location.href = 'qrc:/WebEditor/index.html'"));
    evaluate(QStringLiteral("location.reload()"));
    waitFor([] { return false; }, 500);
    expectPageKept(QStringLiteral("keep me"));
    EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.first().toString().toStdString();
    EXPECT_EQ(delegate.count(Kind::error), 0) << "a refused navigation is no failure of the page";
    EXPECT_EQ(delegate.count(Kind::ready), 1);
}

// A link clicked outside the editor content navigates for real (or asks for a new window): only
// web and mail addresses leave, to the desktop, and the view stays on the page.
TEST_F(NavigationTest, OpensOnlyClickedWebAndMailLinksOutside)
{
    struct Case
    {
        const char *href;
        bool newWindow;
        bool opened;
    };
    // Only http, https and mailto reach the desktop, with or without a new-window target; file and
    // smb addresses stay.
    const Case cases[] = {
        {"https://example.com/a", false, true},      {"http://example.com/b", false, true},
        {"mailto:someone@example.com", false, true}, {"file:///etc/hosts", false, false},
        {"smb://server/share", false, false},        {"https://example.com/new", true, true},
        {"file:///etc/passwd", true, false},         {"smb://server/other", true, false},
    };
    loadJson(keptDocument);
    for (const Case &link : cases) {
        SCOPED_TRACE(link.href);
        opened.urls.clear();
        // Replaces any earlier probe with a fixed-position link outside the editor content, with
        // target _blank when the case asks for a new window.
        evaluate(QStringLiteral("(() => { document.getElementById('probe')?.remove();"
                                "const a = document.createElement('a'); a.id = 'probe';"
                                "a.href = '%1'; if (%2) a.target = '_blank';"
                                "a.textContent = 'probe link';"
                                "a.style = 'position:fixed;left:300px;top:300px;padding:20px';"
                                "document.body.appendChild(a); })()")
                     .arg(QString::fromUtf8(link.href),
                          link.newWindow ? QStringLiteral("true") : QStringLiteral("false")));
        click(QStringLiteral("#probe"));
        // An opened link must arrive exactly once with its address; a refused one is given 300 ms
        // to show up.
        if (link.opened) {
            ASSERT_TRUE(waitFor([&] { return !opened.urls.isEmpty(); }));
            EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QString::fromUtf8(link.href))});
        } else {
            waitFor([] { return false; }, 300);
            EXPECT_TRUE(opened.urls.isEmpty());
        }
        expectPageKept(QStringLiteral("keep me"));
    }
}

TEST_F(NavigationTest, AClickedLinkInAReadOnlyNoteGoesToTheDelegate)
{
    loadJson(
        R"({"content":[{"content":[)"
        R"({"marks":[{"attrs":{"href":"https:\/\/example.com\/doc"},"type":"link"}],"text":"web","type":"text"},)"
        R"({"text":" and ","type":"text"},)"
        R"({"marks":[{"attrs":{"href":"file:\/\/\/etc\/passwd"},"type":"link"}],"text":"file","type":"text"}],"type":"paragraph"}],"schemaVersion":1,"type":"doc"})");
    // In a read-only note, a click follows the link instead of placing the caret.
    controller->setEditable(false);

    qsizetype before = delegate.events.size();
    // The web link goes to the delegate as an external link request.
    click(QStringLiteral("#editor-root a:first-of-type"));
    const RecordingDelegate::Event *link = delegate.waitFor(Kind::externalLink, before);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->url, QUrl(QStringLiteral("https://example.com/doc")));

    before = delegate.events.size();
    // The file link is refused with an error.
    click(QStringLiteral("#editor-root a:last-of-type"));
    const RecordingDelegate::Event *error = delegate.waitFor(Kind::error, before);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text, QStringLiteral("Rejected external link request"));

    waitFor([] { return false; }, 300);
    // The desktop handlers saw nothing: links in the note go only through the delegate.
    EXPECT_TRUE(opened.urls.isEmpty());
    expectPageKept(QStringLiteral("web"));
}

} // namespace
} // namespace mossleaf
