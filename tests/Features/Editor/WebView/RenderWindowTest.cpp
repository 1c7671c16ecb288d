/*
 * Drives a real editor page holding a note of 3000 paragraphs. It checks that while editing, the
 * page lays out only the blocks near the view and still keeps the note's full scroll height. Keys,
 * line jumps, find, replace and input methods must reach blocks that are not laid out. A read-only
 * note, or a failure to leave blocks out, lays out every block. The fixture's helpers measure the
 * page through scripts: laidOutBlocks counts the rendered blocks, viewFilled checks that the
 * visible ones leave no gap, and waitForFrames lets a scroll or an edit settle before measuring.
 */
#include "Document/EditorDocument.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "PageFixture.h"

#include "WaitFor.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>

namespace mossleaf {
namespace {

using Kind = RecordingDelegate::Kind;

// Long enough that the page lays out only the blocks near the view.
constexpr int paragraphCount = 3000;

// Builds numbered paragraphs 1 to 2999 and then one paragraph carrying the end marker. The note
// holds exactly paragraphCount blocks, its last line is paragraphCount, and tests find its end by
// the marker.
EditorDocument longDocument()
{
    QList<EditorNode> content;
    for (int number = 1; number < paragraphCount; ++number)
        content.append(EditorNode::paragraph(
            QStringLiteral("%1번째 문단: 오늘의 기록을 적어 둡니다. Notes of the day.")
                .arg(number)));
    // This paragraph has no "Notes of", so replacing that phrase changes paragraphCount - 1
    // blocks.
    content.append(EditorNode::paragraph(QStringLiteral("마지막 문단 끝표지")));
    return EditorDocument(content);
}

class RenderWindowTest : public PageFixture
{
protected:
    void loadLongDocument()
    {
        // load returns before the page has decided which blocks to lay out, so two frames are
        // awaited before measuring.
        controller->load(longDocument());
        waitForFrames();
    }

    // Focuses the editor on the controller side and on the widget that takes key events. It then
    // waits until the page's active element is the ProseMirror node, so later key clicks reach the
    // editor and not the page body.
    QWidget *focusedInput()
    {
        controller->focusEditor();
        QWidget *input = controller->webView()->focusProxy();
        input->setFocus();
        EXPECT_TRUE(waitFor([&] {
            return evaluate(
                       QStringLiteral("document.activeElement.classList.contains('ProseMirror')"))
                .toBool();
        }));
        return input;
    }

    // Lets the page answer a scroll and paint the result.
    void waitForFrames()
    {
        // The flag is set in the second nested animation frame callback, which runs only after a
        // frame following this script has been produced. Waiting on it lets layout and paint
        // answer any scroll or edit sent before.
        evaluate(QStringLiteral("window.framed = false; requestAnimationFrame(() => "
                                "requestAnimationFrame(() => { window.framed = true; }))"));
        ASSERT_TRUE(waitFor([&] { return evaluate(QStringLiteral("window.framed")).toBool(); }));
    }

    int laidOutBlocks()
    {
        // A block that is not laid out has no client rects, so counting the children that have
        // rects counts the rendered blocks.
        return evaluate(QStringLiteral("[...document.querySelector('.ProseMirror').children]"
                                       ".filter((block) => block.getClientRects().length > 0)"
                                       ".length"))
            .toInt();
    }

    // Whether the blocks on screen are laid out without a gap from the top of the view to its
    // bottom.
    bool viewFilled()
    {
        // Collects the rendered blocks that overlap the view and fails if any block between the
        // first and the last of them is not rendered. It then allows 30 pixels of slack at each
        // edge, unless the run starts at the note's first block or ends at its last.
        return evaluate(QStringLiteral(R"JS((() => {
            const blocks = [...document.querySelector('.ProseMirror').children];
            const shown = blocks.map((block) => block.getClientRects().length > 0);
            const inView = [];
            blocks.forEach((block, i) => {
              const rect = block.getBoundingClientRect();
              if (shown[i] && rect.bottom > 0 && rect.top < innerHeight) inView.push(i);
            });
            if (inView.length === 0) return false;
            const first = inView[0];
            const last = inView[inView.length - 1];
            for (let i = first; i <= last; i += 1) if (!shown[i]) return false;
            const top = blocks[first].getBoundingClientRect().top;
            const bottom = blocks[last].getBoundingClientRect().bottom;
            return (top <= 30 || first === 0) && (bottom >= innerHeight - 30 || last === blocks.length - 1);
          })())JS"))
            .toBool();
    }

    // Selection events always carry a selection, so the predicate may dereference it.
    const RecordingDelegate::Event *
    selectionAfter(qsizetype before,
                   const std::function<bool(const EditorSelectionState &)> &predicate)
    {
        return delegate.waitFor(
            Kind::selection, [&](const auto &event) { return predicate(*event.selection); },
            before);
    }

    // Whether the block holding the caret is laid out inside the view.
    bool caretInView()
    {
        // Uses the element holding the DOM selection's focus, or the parent of a text node. A
        // height of zero means the block is not laid out.
        return evaluate(QStringLiteral(R"JS((() => {
            const node = getSelection().focusNode;
            const element = node.nodeType === 1 ? node : node.parentElement;
            const rect = element.getBoundingClientRect();
            return rect.height > 0 && rect.top >= 0 && rect.bottom <= innerHeight;
          })())JS"))
            .toBool();
    }
};

TEST_F(RenderWindowTest, ALongNoteLaysOutOnlyTheBlocksNearTheViewAndKeepsItsHeight)
{
    loadLongDocument();
    // Between 11 and 599 blocks are rendered: more than a screenful, and fewer than a fifth of the
    // note.
    EXPECT_GT(laidOutBlocks(), 10);
    EXPECT_LT(laidOutBlocks(), paragraphCount / 5);
    EXPECT_TRUE(viewFilled());
    const double windowedHeight =
        evaluate(QStringLiteral("document.documentElement.scrollHeight")).toDouble();

    // showWholeDocument lays out every block. The heights measured before and after must agree
    // within 1%, so the windowed page has to reserve close to the real size of the blocks it
    // leaves out.
    evaluate(QStringLiteral("MossleafBridge.showWholeDocument()"));
    EXPECT_EQ(laidOutBlocks(), paragraphCount);
    const double wholeHeight =
        evaluate(QStringLiteral("document.documentElement.scrollHeight")).toDouble();
    EXPECT_NEAR(windowedHeight, wholeHeight, wholeHeight * 0.01);

    // Scrolling alone keeps every block laid out for the search; a selection change ends that.
    evaluate(QStringLiteral("scrollTo(0, 5000)"));
    waitForFrames();
    EXPECT_EQ(laidOutBlocks(), paragraphCount);
    // A caret at position 3 is a selection change, which returns the page to laying out only the
    // blocks near the view.
    select(3, 3);
    waitForFrames();
    EXPECT_LT(laidOutBlocks(), paragraphCount / 5);

    // Scrolls to the middle, the end, a quarter and the top in that order, so the view must refill
    // after jumps in both directions. The bound here is a third of the note, looser than the one
    // after loading.
    for (const double fraction : {0.5, 1.0, 0.25, 0.0}) {
        evaluate(QStringLiteral("scrollTo(0, %1 * (document.documentElement.scrollHeight - "
                                "innerHeight))")
                     .arg(fraction));
        // Two frame waits give the blocks uncovered by the jump time to be laid out before the
        // view is measured.
        waitForFrames();
        waitForFrames();
        EXPECT_TRUE(viewFilled()) << "scrolled to " << fraction;
        EXPECT_LT(laidOutBlocks(), paragraphCount / 3) << "scrolled to " << fraction;
        // The grab taken at the middle is kept in the build directory; only its save is checked.
        if (fraction == 0.5) {
            const QString path =
                QStringLiteral(QT_TESTCASE_BUILDDIR "/editor-long-note-middle.png");
            EXPECT_TRUE(controller->webView()->grab().save(path)) << path.toStdString();
        }
    }
}

// The export reads the rendered blocks out of a read-only page.
TEST_F(RenderWindowTest, AReadOnlyLongNoteIsLaidOutWholeWithNothingAdded)
{
    // Read-only is set before the load, so the page renders this note whole from the start.
    controller->setEditable(false);
    loadLongDocument();
    EXPECT_EQ(laidOutBlocks(), paragraphCount);
    // The read-only markup must contain none of these three words, which the test takes as traces
    // of leaving blocks out.
    EXPECT_EQ(evaluate(QStringLiteral(
                           "/offscreen|margin-top|padding-bottom/.test(document.getElementById("
                           "'editor-root').innerHTML)"))
                  .toBool(),
              false);

    // Switching to editable brings the window back, and read-only lays everything out again, with
    // no reload in between.
    controller->setEditable(true);
    waitForFrames();
    EXPECT_LT(laidOutBlocks(), paragraphCount / 5);
    controller->setEditable(false);
    waitForFrames();
    EXPECT_EQ(laidOutBlocks(), paragraphCount);
}

TEST_F(RenderWindowTest, KeysAndLineJumpsReachBlocksThatAreNotLaidOut)
{
    loadLongDocument();
    QWidget *input = focusedInput();

    qsizetype before = delegate.events.size();
    // Ctrl+End has to reach the last paragraph, which is not laid out when the key is pressed.
    // Only that paragraph is on line paragraphCount.
    QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
    ASSERT_NE(selectionAfter(before, [](const auto &s) { return s.line == paragraphCount; }),
              nullptr);
    // Types two letters, then a Hangul syllable through a preedit event and a commit event, at the
    // end of the note.
    QTest::keyClicks(input, QStringLiteral("xy"));
    QInputMethodEvent preedit(QStringLiteral("하"), {});
    QCoreApplication::sendEvent(input, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("한"));
    QCoreApplication::sendEvent(input, &commit);
    // Text ending with marker, then "xy", then the syllable shows that all three inputs landed
    // after the marker.
    const RecordingDelegate::Event *typed = delegate.waitFor(
        Kind::document, [](const auto &event) { return event.text.endsWith(u"끝표지xy한"); },
        before);
    ASSERT_NE(typed, nullptr);
    // Typing must neither split nor add blocks.
    EXPECT_EQ(typed->document->content.size(), paragraphCount);
    waitForFrames();
    // After the jump and the typing, the caret's block must be laid out inside the view.
    EXPECT_TRUE(caretInView());

    before = delegate.events.size();
    QTest::keyClick(input, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_NE(selectionAfter(before, [](const auto &s) { return s.line == 1 && s.column == 1; }),
              nullptr);

    before = delegate.events.size();
    controller->applyCommand(QStringLiteral("goToLine"),
                             QVariantMap{{QStringLiteral("line"), paragraphCount / 2}});
    ASSERT_NE(selectionAfter(before, [](const auto &s) { return s.line == paragraphCount / 2; }),
              nullptr);
    waitForFrames();
    EXPECT_TRUE(caretInView());
    EXPECT_TRUE(viewFilled());

    before = delegate.events.size();
    QTest::keyClick(input, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    const RecordingDelegate::Event *extended =
        selectionAfter(before, [](const auto &s) { return s.from == 1 && !s.empty; });
    ASSERT_NE(extended, nullptr);
    EXPECT_TRUE(extended->selection->selectedText.startsWith(u"1번째 문단"));
    EXPECT_TRUE(extended->selection->selectedText.endsWith(u"\n"));
}

// Blocks an edit changes far from the view are laid out for it, then left out again; a resize
// measures every block anew.
TEST_F(RenderWindowTest, EditsAwayFromTheViewAndResizesKeepTheViewFilled)
{
    loadLongDocument();
    const qsizetype before = delegate.events.size();
    std::optional<int> replaced;
    // A case-insensitive replace over the whole note; its completion receives the count.
    controller->replaceAll(QStringLiteral("Notes of"), QStringLiteral("Days of"), false,
                           [&](int count) { replaced = count; });
    ASSERT_TRUE(waitFor([&] { return replaced.has_value(); }));
    // The count is 2999: every paragraph except the final marker.
    EXPECT_EQ(*replaced, paragraphCount - 1);
    const std::optional<EditorDocument> document = nextDocument(before);
    ASSERT_TRUE(document);
    // Every replaced paragraph now reads "Days of the day." and no "Notes" remains, even in blocks
    // that were never laid out.
    EXPECT_EQ(document->plainText().count(u"Days of the day."), paragraphCount - 1);
    EXPECT_FALSE(document->plainText().contains(u"Notes"));
    waitForFrames();
    waitForFrames();
    EXPECT_TRUE(viewFilled());
    // After the edit the page lays out only the blocks near the view again.
    EXPECT_LT(laidOutBlocks(), paragraphCount / 3);

    // The block the reader looks at stays in view through a resize that rewraps every line.
    evaluate(QStringLiteral("scrollTo(0, 0.7 * document.documentElement.scrollHeight)"));
    waitForFrames();
    waitForFrames();
    // The index of the block at a third of the view's height.
    const QString blockInView = QStringLiteral(R"JS((() => {
        const editor = document.querySelector('.ProseMirror');
        const rect = editor.getBoundingClientRect();
        const block = document.elementFromPoint(rect.left + rect.width / 2, innerHeight / 3)
          .closest('.ProseMirror > *');
        return [...editor.children].indexOf(block);
      })())JS");
    // The index is taken before the resize. It must be above 0, so the check is not met trivially
    // by the first block.
    const int looked = evaluate(blockInView).toInt();
    ASSERT_GT(looked, 0);
    // A narrow view rewraps every paragraph. The qWait gives the resize time to reach the page
    // before frames are awaited.
    controller->webView()->resize(340, 400);
    QTest::qWait(400);
    waitForFrames();
    waitForFrames();
    EXPECT_TRUE(viewFilled());
    EXPECT_LT(laidOutBlocks(), paragraphCount / 3);
    // The same block must still be laid out, with its top inside the view.
    EXPECT_TRUE(
        evaluate(QStringLiteral("(() => { const rect = document.querySelector('.ProseMirror')"
                                ".children[%1].getBoundingClientRect(); return rect.height > 0"
                                " && rect.top >= 0 && rect.top < innerHeight; })()")
                     .arg(looked))
            .toBool());
}

TEST_F(RenderWindowTest, AFailureToLeaveBlocksOutIsReportedAndTypingGoesOn)
{
    loadLongDocument();
    QWidget *input = focusedInput();
    // Every read of window.scrollY now throws, so the page fails the next time it tries to leave
    // blocks out. The trailing 0 gives the script a plain result.
    evaluate(QStringLiteral("Object.defineProperty(window, 'scrollY', { get() { throw new "
                            "Error('no scroll offset'); } }); 0"));
    const qsizetype before = delegate.events.size();
    // Ctrl+End scrolls the view and sets off the failure.
    QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
    const RecordingDelegate::Event *error = delegate.waitFor(Kind::error, before);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text.startsWith(u"긴 메모를 나누어 그리지 못해 메모 전체를 그립니다"))
        << error->text.toStdString();
    // After the report, every block is laid out.
    EXPECT_EQ(laidOutBlocks(), paragraphCount);

    // Typing still reaches the end of the note and posts a change.
    QTest::keyClicks(input, QStringLiteral("q"));
    EXPECT_NE(delegate.waitFor(
                  Kind::document, [](const auto &event) { return event.text.endsWith(u"끝표지q"); },
                  before),
              nullptr);
}

TEST_F(RenderWindowTest, FindsTextInBlocksThatAreNotLaidOut)
{
    loadLongDocument();
    // The three queries are the marker in the last block, the label of the last numbered
    // paragraph, and a phrase that is not in the note. The first two lie outside the laid-out
    // blocks after loading.
    for (const auto &[text, expected] :
         {std::pair{"끝표지", true}, std::pair{"2999번째", true}, std::pair{"없는 말", false}}) {
        std::optional<bool> found;
        controller->find(QString::fromUtf8(text), false, false,
                         [&](bool matchFound) { found = matchFound; });
        // Each query gets up to 20 seconds.
        ASSERT_TRUE(waitFor([&] { return found.has_value(); }, 20000)) << text;
        EXPECT_EQ(*found, expected) << text;
    }
}

// Typed text replaces a selection that runs through blocks that are not laid out, by key and by
// input method.
TEST_F(RenderWindowTest, TypingOverASelectionThroughHiddenBlocksReplacesAllOfIt)
{
    // Runs once with a plain key and once with input method events, loading a fresh note each
    // time.
    for (const bool composed : {false, true}) {
        loadLongDocument();
        QWidget *input = focusedInput();
        const qsizetype before = delegate.events.size();
        // Ctrl+A selects the whole note, including the blocks that are not laid out.
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        if (composed) {
            QInputMethodEvent preedit(QStringLiteral("하"), {});
            QCoreApplication::sendEvent(input, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("한"));
            QCoreApplication::sendEvent(input, &commit);
        } else {
            QTest::keyClick(input, Qt::Key_Z);
        }
        // The typed character alone must replace the whole note, leaving a single block.
        const QString expected = composed ? QStringLiteral("한") : QStringLiteral("z");
        const RecordingDelegate::Event *event = delegate.waitFor(
            Kind::document, [&](const auto &event) { return event.text == expected; }, before);
        // When nothing matched, prints the first 200 characters of the latest posted text.
        ASSERT_NE(event, nullptr)
            << (delegate.last(Kind::document)
                    ? delegate.last(Kind::document)->text.left(200).toStdString()
                    : std::string("no docChanged"));
        EXPECT_EQ(event->document->content.size(), 1);
    }
}

} // namespace
} // namespace mossleaf
