/*
 * Drives a live editor page through a series of edits and checks that the selection reports
 * reaching the recording delegate carry the right line and column. For each edit, a script applies
 * the change, puts a collapsed caret at the start, middle and end of every textblock, and works
 * out the expected line and column from the text before each caret. The C++ side polls for that
 * list, waits briefly, and compares it with the reports recorded since the edit began.
 */
#include "PageFixture.h"

#include "WaitFor.h"

#include <QHash>
#include <QPair>

namespace mossleaf {
namespace {

using Kind = RecordingDelegate::Kind;

class SelectionLineTest : public PageFixture
{
};

// Line numbers are kept up to date from edit to edit rather than recounted; after every kind of
// edit each caret position inside text must still report the line and column the plain text
// gives it: one more than the line feeds before it, and one more than the characters after the
// last of them. A block without text, such as a rule, is a line of its own.
TEST_F(SelectionLineTest, LinesStayRightThroughEditsThatSplitJoinAndBreakLines)
{
    loadJson(
        R"({"schemaVersion":1,"type":"doc","content":[)"
        R"({"type":"paragraph","content":[{"type":"text","text":"abc"}]},)"
        R"({"type":"paragraph","content":[{"type":"text","text":"def"}]},)"
        R"({"type":"codeBlock","content":[{"type":"text","text":"x\ny"}]},)"
        R"({"type":"paragraph","content":[{"type":"text","text":"g"},{"type":"hardBreak"},{"type":"text","text":"h"}]},)"
        R"({"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"item"}]}]}]},)"
        R"({"type":"horizontalRule"},)"
        R"({"type":"paragraph","content":[{"type":"text","text":"end"}]}]})");
    // Each edit is a statement run on a fresh transaction named tr, which is then dispatched; a
    // null edit means undo instead. Edits run in order on the document the previous edit left, so
    // positions refer to that state. For example, tr.split(3) cuts "abc" before the c, leaving
    // "ab" and "c".
    const struct
    {
        const char *label;
        const char *edit;
    } edits[] = {
        {"nothing", ""},
        {"split a paragraph", "tr.split(3)"},
        {"hard break", "tr.replaceWith(8, 8, schema.nodes.hardBreak.create())"},
        {"line feed in code", "tr.insertText('\\n', 15)"},
        {"text at the end", "tr.insertText('zz', tr.doc.content.size - 1)"},
        {"delete across blocks", "tr.delete(2, 12)"},
        {"new paragraph at the start", "tr.insert(0, schema.nodes.paragraph.create())"},
        {"delete the rule", "tr.delete(tr.doc.content.size - 8, tr.doc.content.size - 7)"},
        {"undo", nullptr},
        {"undo again", nullptr},
    };
    for (const auto &[label, edit] : edits) {
        SCOPED_TRACE(label);
        // Events recorded before this index belong to earlier edits, so only those from here on
        // are checked.
        const qsizetype before = delegate.events.size();
        evaluate(QStringLiteral(R"JS(
            (async () => {
              window.__expected = null;
              const editor = document.querySelector('.ProseMirror').editor;
              const { schema } = editor.state;
              if (%1) editor.commands.undo();
              else {
                const tr = editor.state.tr;
                %2;
                editor.view.dispatch(tr);
              }
              const turn = () => new Promise((resolve) => setTimeout(resolve, 0));
              await turn();
              const positions = [];
              editor.state.doc.descendants((node, pos) => {
                if (!node.isTextblock) return true;
                positions.push(pos + 1, pos + 1 + (node.content.size >> 1), pos + 1 + node.content.size);
                return false;
              });
              const expected = [];
              for (const pos of positions) {
                editor.commands.setTextSelection(pos);
                await turn();
                const text = editor.state.doc.textBetween(0, pos, '\n',
                  (leaf) => (leaf.type.name === 'hardBreak' ? '\n' : '\u0000'));
                const lines = text.split('\n');
                expected.push([pos, lines.length, lines[lines.length - 1].length + 1]);
              }
              window.__expected = expected;
            })();
        )JS")
                     .arg(QLatin1String(edit ? "false" : "true"), QLatin1String(edit)));
        QVariantList expected;
        // Each script resets window.__expected to null first, so polling until the list is
        // non-empty cannot pick up the previous edit's result.
        ASSERT_TRUE(waitFor([&] {
            expected = evaluate(QStringLiteral("window.__expected")).toList();
            return !expected.isEmpty();
        }));
        // The predicate never holds, so this only waits out its limit, letting reports still in
        // flight arrive before they are read.
        waitFor([&] { return false; }, 50);
        // Reports are keyed by caret position, and a later report at the same position replaces an
        // earlier one.
        QHash<qint64, QPair<qint64, qint64>> reported;
        for (qsizetype index = before; index < delegate.events.size(); ++index) {
            const RecordingDelegate::Event &event = delegate.events.at(index);
            if (event.kind == Kind::selection && event.selection->empty)
                reported.insert(event.selection->from,
                                {event.selection->line, event.selection->column});
        }
        for (const QVariant &entry : expected) {
            const QVariantList values = entry.toList();
            const qint64 pos = values.at(0).toLongLong();
            ASSERT_TRUE(reported.contains(pos)) << "no report at " << pos;
            EXPECT_EQ(reported.value(pos),
                      qMakePair(values.at(1).toLongLong(), values.at(2).toLongLong()))
                << "at " << pos;
        }
    }
    EXPECT_EQ(delegate.count(Kind::error), 0);
}

} // namespace
} // namespace mossleaf
