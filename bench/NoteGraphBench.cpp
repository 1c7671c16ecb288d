#include "Corpus/CorpusGenerator.h"

#include "Features/NoteGraph/NoteGraphSceneCoordinator.h"
#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteGraph/NoteSimilarityEngine.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchIndexService.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteNoteRepository.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

using namespace mossleaf;

namespace {

// The corpus of the 150 notes the graph may show, with Korean and English text of the given size.
std::shared_ptr<DatabaseManager> corpusDatabase(int textBytes)
{
    CorpusGenerator::Options options;
    options.noteCount = NoteSimilarityEngine::maxNotes;
    options.textBytes = textBytes;
    return std::make_shared<DatabaseManager>(
        CorpusGenerator::cachedDatabase(QStringLiteral(MOSSLEAF_BENCH_CACHE_DIR), options));
}

QList<NoteSimilarityEngine::Item> corpusItems(int textBytes)
{
    QList<NoteSimilarityEngine::Item> items;
    for (const Note &note :
         SQLiteNoteRepository(corpusDatabase(textBytes))
             .fetchNotes(NoteListFilter::all(), NoteSortOrder::updatedDescending))
        items.append({note.id, note.plainText});
    return items;
}

// Kilobytes of a field of /proc/self/status such as "VmRSS", 0 when it cannot be read.
double statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).replace("kB", "").trimmed().toDouble();
    }
    return 0;
}

// Wall time with all threads' CPU time beside it, as the work runs on the global pool. The first
// call runs on a trimmed heap with the peak reset: it shows the memory a recomputation adds and
// what one costs on fresh pages, as the graph window's recomputations do.
void BM_SimilarityEdges(benchmark::State &state)
{
    const QList<NoteSimilarityEngine::Item> items = corpusItems(int(state.range(0)));
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
    clearRefs.close();
    const double residentBefore = statusKilobytes("VmRSS");
    QElapsedTimer firstCall;
    firstCall.start();
    qsizetype edges = NoteSimilarityEngine::edges(items).size();
    state.counters["first_call_ms"] = double(firstCall.nsecsElapsed()) / 1e6;
    state.counters["peak_growth_MiB"] = (statusKilobytes("VmHWM") - residentBefore) / 1024;
    for (auto _ : state)
        edges = NoteSimilarityEngine::edges(items).size();
    state.counters["notes"] = double(items.size());
    state.counters["edges"] = double(edges);
}
BENCHMARK(BM_SimilarityEdges)
    ->Arg(2 * 1024)
    ->Arg(50 * 1024)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Whole recomputations of the 150 notes of 50 KB, from fetch to publication, while a 5 ms timer
// probes the GUI thread: the longest time it went without the probe firing.
void BM_RecomputeLeavesTheGuiThreadFree(benchmark::State &state)
{
    const std::shared_ptr<DatabaseManager> database = corpusDatabase(50 * 1024);
    NoteGraphViewModel model(NoteUseCase(std::make_shared<SQLiteNoteRepository>(database),
                                         std::make_shared<SearchIndexService>(database)));
    qint64 longestGap = 0;
    for (auto _ : state) {
        QEventLoop published;
        QObject::connect(&model, &NoteGraphViewModel::computingChanged, &published, [&] {
            if (!model.isComputing())
                published.quit();
        });
        QElapsedTimer sinceProbe;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceProbe.restart()); });
        sinceProbe.start();
        probe.start(5);
        model.recompute(800, 600);
        published.exec();
        longestGap = std::max(longestGap, sinceProbe.elapsed());
        model.hide();
    }
    state.counters["nodes"] = double(model.nodes().size());
    state.counters["longest_gui_gap_ms"] = double(longestGap);
}
BENCHMARK(BM_RecomputeLeavesTheGuiThreadFree)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

struct RandomGraph
{
    QList<NoteGraphViewModel::Node> nodes;
    QList<NoteSimilarityEngine::Edge> edges;
};

// 500 nodes joined by 2,000 springs.
RandomGraph randomGraph()
{
    QRandomGenerator random(7);
    RandomGraph graph;
    const auto coordinate = [&] { return random.generateDouble() * 68.0 - 34.0; };
    for (int index = 0; index < 500; ++index) {
        NoteGraphViewModel::Node node;
        node.id = QUuid::createUuid();
        node.title = QStringLiteral("메모 %1").arg(index);
        node.position = {coordinate(), coordinate(), coordinate()};
        graph.nodes.append(node);
    }
    for (int index = 0; index < 2000; ++index) {
        graph.edges.append({graph.nodes[random.bounded(500)].id,
                            graph.nodes[random.bounded(500)].id,
                            0.08 + random.generateDouble() * 0.92});
    }
    return graph;
}

// One simulation step.
void BM_LayoutStep(benchmark::State &state)
{
    RandomGraph graph = randomGraph();
    for (auto _ : state)
        NoteGraphViewModel::stepLayout(graph.nodes, graph.edges, std::nullopt);
}
BENCHMARK(BM_LayoutStep)->Unit(benchmark::kMillisecond);

// One step and the scene following it, as every 16 ms frame does; the scene's geometry exists.
void BM_StepAndSceneSync(benchmark::State &state)
{
    RandomGraph graph = randomGraph();
    NoteGraphSceneCoordinator coordinator(nullptr);
    coordinator.sync(graph.nodes, graph.edges);
    for (auto _ : state) {
        NoteGraphViewModel::stepLayout(graph.nodes, graph.edges, std::nullopt);
        coordinator.sync(graph.nodes, graph.edges);
    }
    state.counters["cylinders"] = double(coordinator.edgeCylinders().size());
}
BENCHMARK(BM_StepAndSceneSync)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Labels are drawn with the application's fonts, without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
