/*
 * Measures EditorDocument decoding, encoding and plain-text extraction on one document of about 1
 * MB of JSON. RealisticDocument draws every choice from a small linear congruential generator with
 * a fixed seed, so the document is the same on each run. It is built once and encoded once, and
 * the three benchmarks share both results, so building never falls inside a timed loop. main keeps
 * a QCoreApplication alive while the benchmarks run.
 */
#include "Document/EditorDocument.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>

using namespace mossleaf;

namespace {

// A note of about 1 MB as the editor page writes it: headings, paragraphs with marked runs,
// nested lists, task lists, tables, code blocks and images, mostly Korean text. A fixed LCG
// keeps it the same on every run.
class RealisticDocument
{
public:
    // Tracks the encoded size without re-encoding the growing document. An empty document's JSON
    // is the frame, and a one-block document minus the frame is that block's bytes. For example,
    // with a 20-byte frame and a block whose single-block document encodes to 120 bytes, the size
    // grows by 101. The loop stops at the first block that reaches targetBytes, so the result
    // lands at or just past it.
    EditorDocument build(qsizetype targetBytes)
    {
        EditorDocument document;
        // Each block adds its own bytes and a comma to the document's fixed frame.
        const qsizetype frame = document.jsonData().size();
        qsizetype size = frame;
        while (size < targetBytes) {
            const EditorNode block = section();
            size += EditorDocument(QList<EditorNode>{block}).jsonData().size() - frame + 1;
            document.content.append(block);
        }
        return document;
    }

private:
    quint32 next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the recurrence relies on.
        m_state = m_state * 1664525u + 1013904223u;
        // Dropping the low 8 bits keeps the upper 24, since the low bits of such a generator
        // repeat with short periods.
        return m_state >> 8;
    }

    QString sentence()
    {
        // The quoted word makes the encoder escape quotation marks.
        static const std::array<QString, 10> words = {
            QStringLiteral("오늘"),    QStringLiteral("회의에서"),    QStringLiteral("결정한"),
            QStringLiteral("내용을"),  QStringLiteral("정리하면"),    QStringLiteral("다음과"),
            QStringLiteral("같다"),    QStringLiteral("release/2.1"), QStringLiteral("API"),
            QStringLiteral("\"중요\"")};
        QString text;
        // 4 to 13 words a sentence.
        for (int count = 4 + int(next() % 10); count > 0; --count) {
            if (!text.isEmpty())
                text += u' ';
            text += words[next() % words.size()];
        }
        return text;
    }

    QList<EditorNode> runs()
    {
        QList<EditorNode> result;
        for (int count = 1 + int(next() % 4); count > 0; --count) {
            // Cases 0 to 2 add one mark each, while 3 and 4 fall to default, so two runs in five
            // are plain.
            switch (next() % 5) {
            case 0:
                result.append(EditorNode::textNode(
                    sentence(), QList<EditorMark>{EditorMark(QStringLiteral("bold"))}));
                break;
            case 1:
                result.append(EditorNode::textNode(
                    sentence(),
                    QList<EditorMark>{EditorMark(
                        QStringLiteral("link"),
                        JSONObject{{QStringLiteral("href"),
                                    QStringLiteral("https://example.com/notes/42")},
                                   {QStringLiteral("target"), QStringLiteral("_blank")}})}));
                break;
            case 2:
                result.append(EditorNode::textNode(
                    sentence(), QList<EditorMark>{EditorMark(
                                    QStringLiteral("textStyle"),
                                    JSONObject{{QStringLiteral("color"), QStringLiteral("#d14")},
                                               {QStringLiteral("fontSize"), QStringLiteral("14pt")},
                                               {QStringLiteral("fontFamily"), nullptr}})}));
                break;
            default:
                result.append(EditorNode::textNode(sentence()));
            }
        }
        return result;
    }

    EditorNode paragraph() { return EditorNode(QStringLiteral("paragraph"), {}, runs()); }

    // Makes 2 to 5 items. While depth is below 2, an item nests a sub-list of the same type one
    // time in four, so lists reach at most three levels. Task items carry a checked attribute,
    // drawn after the item's blocks.
    EditorNode list(const QString &type, int depth)
    {
        QList<EditorNode> items;
        for (int count = 2 + int(next() % 4); count > 0; --count) {
            QList<EditorNode> blocks{paragraph()};
            if (depth < 2 && next() % 4 == 0)
                blocks.append(list(type, depth + 1));
            std::optional<JSONObject> attrs;
            if (type == u"taskList")
                attrs = JSONObject{{QStringLiteral("checked"), next() % 2 == 0}};
            items.append(EditorNode(type == u"taskList" ? QStringLiteral("taskItem")
                                                        : QStringLiteral("listItem"),
                                    attrs, blocks));
        }
        return EditorNode(type, {}, items);
    }

    EditorNode table()
    {
        QList<EditorNode> rows;
        // Four rows of three cells; only the first row uses tableHeader.
        for (int row = 0; row < 4; ++row) {
            QList<EditorNode> cells;
            for (int column = 0; column < 3; ++column) {
                cells.append(EditorNode(row == 0 ? QStringLiteral("tableHeader")
                                                 : QStringLiteral("tableCell"),
                                        JSONObject{{QStringLiteral("colspan"), 1},
                                                   {QStringLiteral("rowspan"), 1},
                                                   {QStringLiteral("colwidth"), nullptr}},
                                        QList<EditorNode>{paragraph()}));
            }
            rows.append(EditorNode(QStringLiteral("tableRow"), {}, cells));
        }
        return EditorNode(QStringLiteral("table"), {}, rows);
    }

    EditorNode section()
    {
        // Cases 0 to 5 each come one time in eight, and 6 and 7 both give a paragraph, so
        // paragraphs make up a quarter of the top-level blocks.
        switch (next() % 8) {
        case 0:
            return EditorNode(QStringLiteral("heading"),
                              JSONObject{{QStringLiteral("level"), int(1 + next() % 3)}},
                              QList<EditorNode>{EditorNode::textNode(sentence())});
        case 1:
            return list(QStringLiteral("bulletList"), 0);
        case 2:
            return list(QStringLiteral("taskList"), 0);
        case 3:
            return table();
        case 4:
            return EditorNode(QStringLiteral("codeBlock"),
                              JSONObject{{QStringLiteral("language"), QStringLiteral("swift")}},
                              QList<EditorNode>{EditorNode::textNode(QStringLiteral(
                                  "let note = Note(title: \"회의\")\nprint(note.id)\n"))});
        case 5:
            return EditorNode(QStringLiteral("image"),
                              JSONObject{{QStringLiteral("src"),
                                          QStringLiteral("mossleaf-attachment://A1B2/사진.png")},
                                         {QStringLiteral("alt"), sentence()},
                                         {QStringLiteral("width"), 640.5}});
        default:
            return paragraph();
        }
    }

    quint32 m_state = 20261212;
};

const EditorDocument &document()
{
    // Static, so the document is built on first use and reused by every benchmark.
    static const EditorDocument built = RealisticDocument().build(1024 * 1024);
    return built;
}

const QByteArray &documentBytes()
{
    static const QByteArray bytes = document().jsonData();
    return bytes;
}

void BM_Decode(benchmark::State &state)
{
    const QByteArray &bytes = documentBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(EditorDocument::decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["documentBytes"] = double(bytes.size());
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State &state)
{
    const EditorDocument &source = document();
    // Encoding and plain text report throughput against the JSON size, the same figure decoding
    // uses, so the three rates compare.
    const qsizetype size = documentBytes().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(source.jsonData());
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

void BM_PlainText(benchmark::State &state)
{
    const EditorDocument &source = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(source.plainText());
    state.SetBytesProcessed(state.iterations() * documentBytes().size());
}
BENCHMARK(BM_PlainText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Returns 1 when an argument is not a benchmark flag.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
