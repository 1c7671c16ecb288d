/*
 * Measures the export paths on one generated note: DOCX, Markdown, the HTML page template, the
 * body rendered by the hidden editor page, and pandoc as a yardstick. corpus builds each size once
 * and caches it, so every benchmark of a size sees the same note, and building stays outside the
 * timed loops. Rendering spins its own event loop with a 1 ms ticker to measure GUI stalls. The
 * pandoc case times child processes and reports the difference as manual time.
 */
#include "Document/EditorDocument.h"
#include "Features/Export/DocxExporter.h"
#include "Features/Export/ExportHTMLTemplate.h"
#include "Features/Export/MarkdownExporter.h"
#include "Features/Export/Views/DocumentHTMLRenderer.h"
#include "Storage/HTMLEscape.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace mossleaf;

namespace {

// A note of the given JSON size made of the blocks that cost the DOCX writer most: paragraphs
// with marked runs, bullet and ordered lists eight levels deep, 200 by 10 tables, code blocks
// and quotes, mostly Korean. A fixed LCG keeps it the same on every run.
class ExportCorpus
{
public:
    EditorDocument build(qsizetype targetBytes)
    {
        EditorDocument document;
        // frame is the JSON size of an empty document; a block's share is its size wrapped alone
        // minus that frame, plus one byte, so the total is estimated without re-encoding the
        // growing document.
        const qsizetype frame = document.jsonData().size();
        qsizetype size = frame;
        // The loop stops at the first block that reaches the target, so the result can exceed it
        // by up to one block, such as a whole table.
        while (size < targetBytes) {
            const EditorNode block = next();
            size += EditorDocument(QList<EditorNode>{block}).jsonData().size() - frame + 1;
            document.content.append(block);
        }
        return document;
    }

private:
    quint32 random()
    {
        // The state wraps modulo 2^32 from the fixed seed, and the low 8 bits, which cycle quickly
        // in such a generator, are dropped.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

    QString sentence()
    {
        static const QStringList words = {"회의", "결정",        "내용을", "정리하면", "다음과",
                                          "같다", "release/2.1", "API",    "\"중요\"", "<태그>"};
        QStringList picked;
        // Four to eleven words, each drawn from the ten above.
        for (int count = 4 + int(random() % 8); count > 0; --count)
            picked << words.at(random() % words.size());
        return picked.join(QLatin1Char(' '));
    }

    EditorNode paragraph()
    {
        QList<EditorNode> runs{EditorNode::textNode(sentence())};
        runs << EditorNode::textNode(sentence(),
                                     QList<EditorMark>{EditorMark(QStringLiteral("bold"))});
        runs << EditorNode::textNode(
            sentence(), QList<EditorMark>{EditorMark(QStringLiteral("link"),
                                                     JSONObject{{"href", "https://example.com"}})});
        return EditorNode(QStringLiteral("paragraph"), std::nullopt, runs);
    }

    // Depths 0 to 8 give nine nested lists, bullet at even depth and ordered at odd. Each list
    // repeats one item twice, so paragraphs P(d) = 2(1 + P(d+1)) with P(8) = 2 reach 1022 at depth
    // 0, from only nine generated paragraphs.
    EditorNode list(int depth)
    {
        QList<EditorNode> children{paragraph()};
        if (depth < 8)
            children << list(depth + 1);
        const EditorNode item(QStringLiteral("listItem"), std::nullopt, children);
        return EditorNode(depth % 2 ? QStringLiteral("orderedList") : QStringLiteral("bulletList"),
                          std::nullopt, QList<EditorNode>{item, item});
    }

    EditorNode table()
    {
        QList<EditorNode> rows;
        // 200 rows of 10 cells make 2000 cells, the first row as header cells.
        for (int row = 0; row < 200; ++row) {
            QList<EditorNode> cells;
            for (int column = 0; column < 10; ++column) {
                cells << EditorNode(
                    row == 0 ? QStringLiteral("tableHeader") : QStringLiteral("tableCell"),
                    std::nullopt,
                    QList<EditorNode>{
                        EditorNode::paragraph(QStringLiteral("셀 %1-%2").arg(row).arg(column))});
            }
            rows << EditorNode(QStringLiteral("tableRow"), std::nullopt, cells);
        }
        return EditorNode(QStringLiteral("table"), std::nullopt, rows);
    }

    EditorNode next()
    {
        // Of every 12 blocks, one is a nested list, one a code block, one a quote, and the rest
        // paragraphs.
        switch (m_count++ % 12) {
        case 0:
            return list(0);
        case 1:
            return EditorNode(QStringLiteral("codeBlock"), std::nullopt,
                              QList<EditorNode>{EditorNode::textNode(
                                  QString(sentence() + QLatin1Char('\n')).repeated(12))});
        case 2:
            return EditorNode(QStringLiteral("blockquote"), std::nullopt,
                              QList<EditorNode>{paragraph(), paragraph()});
        case 3:
            // m_count is already incremented here: old counts 3, 15, 27 become 4, 16, 28, and only
            // 4, 28, 52 pass, so a table replaces every other such paragraph, once per 24 blocks.
            if (m_count % 24 == 4)
                return table();
            return paragraph();
        default:
            return paragraph();
        }
    }

    quint32 m_state = 19;
    int m_count = 0;
};

const EditorDocument &corpus(qsizetype megabytes)
{
    // Keyed by size in megabytes; megabytes << 20 turns 10 into 10485760 bytes.
    static QMap<qsizetype, EditorDocument> built;
    if (!built.contains(megabytes))
        built.insert(megabytes, ExportCorpus().build(megabytes << 20));
    return built[megabytes];
}

void reportMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's high-water mark, so it also includes every corpus built and every
    // benchmark run before this one.
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
}

void BM_DocxExport(benchmark::State &state)
{
    const EditorDocument &document = corpus(state.range(0));
    const Note note;
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray docx =
            DocxExporter::exportNote(QStringLiteral("벤치마크"), document, note, ExportOptions());
        // Only the last iteration's size is kept; all iterations export the same note.
        size = docx.size();
        benchmark::DoNotOptimize(docx.constData());
    }
    state.counters["docx_MB"] = double(size) / (1 << 20);
    reportMemory(state);
}
BENCHMARK(BM_DocxExport)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_MarkdownExport(benchmark::State &state)
{
    const EditorDocument &document = corpus(state.range(0));
    for (auto _ : state) {
        const QString text = MarkdownExporter::exportNote(QStringLiteral("벤치마크"), document,
                                                          Note(), ExportOptions());
        benchmark::DoNotOptimize(text.constData());
    }
}
BENCHMARK(BM_MarkdownExport)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HTMLPage(benchmark::State &state)
{
    // The rendered body of a 1 MB note is of the same order as its text.
    const QString body = QStringLiteral("<p>") +
                         HTMLEscape::escape(corpus(1).plainText())
                             .replace(QLatin1Char('\n'), QStringLiteral("</p><p>")) +
                         QStringLiteral("</p>");
    const QString stylesheet(20000, QLatin1Char(' '));
    for (auto _ : state) {
        const QString page = ExportHTMLTemplate::make(QStringLiteral("벤치마크"), body, Note(),
                                                      ExportOptions(), stylesheet);
        // The UTF-8 conversion is part of the timed work.
        benchmark::DoNotOptimize(page.toUtf8().constData());
    }
}
BENCHMARK(BM_HTMLPage)->Unit(benchmark::kMillisecond);

// The hidden editor page rendering the 1 MB note, and the longest the GUI thread went without
// turning its event loop meanwhile (a spinner would stop for that long).
void BM_RenderBody(benchmark::State &state)
{
    const EditorDocument &document = corpus(1);
    qint64 longestStall = 0;
    for (auto _ : state) {
        auto *renderer = new DocumentHTMLRenderer;
        QFuture<QString> body = renderer->renderBodyHTML(document, false);
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        // The ticker fires only when the event loop turns, so the longest gap between ticks is the
        // longest stall; it is the maximum over all iterations.
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        ticker.start(1);
        QEventLoop loop;
        // Checked on each tick; the loop ends on the first tick after the future finishes.
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
            if (body.isFinished())
                loop.quit();
        });
        loop.exec();
        // The future has finished here, so result() does not wait.
        if (body.result().isEmpty())
            state.SkipWithError("the page rendered nothing");
        // Deleted only after the result is read, since the future came from this renderer.
        delete renderer;
    }
    state.counters["longest_gui_stall_ms"] = double(longestStall);
}
BENCHMARK(BM_RenderBody)->Iterations(3)->Unit(benchmark::kMillisecond);

qint64 pandocMilliseconds(const QByteArray &markdown, const QString &output)
{
    QProcess pandoc;
    QElapsedTimer clock;
    // The clock starts before the process, so the figure includes pandoc's start-up.
    clock.start();
    pandoc.start(QStringLiteral("pandoc"),
                 {QStringLiteral("-f"), QStringLiteral("gfm"), QStringLiteral("-t"),
                  QStringLiteral("docx"), QStringLiteral("-o"), output});
    if (!pandoc.waitForStarted())
        return -1;
    pandoc.write(markdown);
    // Closing stdin gives pandoc end of input; without it pandoc would keep waiting.
    pandoc.closeWriteChannel();
    pandoc.waitForFinished(600000);
    // A failure to start or a nonzero exit gives -1.
    return pandoc.exitCode() == 0 ? clock.elapsed() : -1;
}

// Debian's pandoc turning the note's Markdown export into DOCX, its start-up (an empty input)
// subtracted: the yardstick of the DOCX writer.
void BM_PandocDocx(benchmark::State &state)
{
    const QByteArray markdown =
        MarkdownExporter::exportNote(QStringLiteral("벤치마크"), corpus(1), Note(), ExportOptions())
            .toUtf8();
    QTemporaryDir directory;
    const QString output = directory.filePath(QStringLiteral("pandoc.docx"));
    for (auto _ : state) {
        const qint64 startUp = pandocMilliseconds(QByteArray(), output);
        // E.g. total 900 ms and start-up 150 ms record 0.75 s. Either run failing skips the
        // benchmark.
        const qint64 total = pandocMilliseconds(markdown, output);
        if (startUp < 0 || total < 0) {
            state.SkipWithError("pandoc is not installed");
            return;
        }
        state.SetIterationTime(double(total - startUp) / 1000);
    }
}
BENCHMARK(BM_PandocDocx)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
