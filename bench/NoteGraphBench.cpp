#include "Corpus/CorpusGenerator.h"

#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteGraph/NoteSimilarityEngine.h"
#include "Services/NoteUseCase.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteNoteRepository.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>

using namespace mossleaf;

namespace {

// The 150 notes the graph may show, with Korean and English corpus text of the given size.
QList<NoteSimilarityEngine::Item> corpusItems(int textBytes)
{
    CorpusGenerator::Options options;
    options.noteCount = NoteSimilarityEngine::maxNotes;
    options.textBytes = textBytes;
    const auto database = std::make_shared<DatabaseManager>(
        CorpusGenerator::cachedDatabase(QStringLiteral(MOSSLEAF_BENCH_CACHE_DIR), options));
    QList<NoteSimilarityEngine::Item> items;
    for (const Note &note : SQLiteNoteRepository(database).fetchNotes(
             NoteListFilter::all(), NoteSortOrder::updatedDescending))
        items.append({note.id, note.plainText});
    return items;
}

void BM_SimilarityEdges(benchmark::State &state)
{
    const QList<NoteSimilarityEngine::Item> items = corpusItems(int(state.range(0)));
    qsizetype edges = 0;
    for (auto _ : state)
        edges = NoteSimilarityEngine::edges(items).size();
    state.counters["notes"] = double(items.size());
    state.counters["edges"] = double(edges);
}
BENCHMARK(BM_SimilarityEdges)->Arg(2 * 1024)->Arg(50 * 1024)->Unit(benchmark::kMillisecond);

// One simulation step of 500 nodes joined by 2,000 springs.
void BM_LayoutStep(benchmark::State &state)
{
    QRandomGenerator random(7);
    QList<NoteGraphViewModel::Node> nodes;
    const auto coordinate = [&] { return random.generateDouble() * 68.0 - 34.0; };
    for (int index = 0; index < 500; ++index) {
        NoteGraphViewModel::Node node;
        node.id = QUuid::createUuid();
        node.position = {coordinate(), coordinate(), coordinate()};
        nodes.append(node);
    }
    QList<NoteSimilarityEngine::Edge> edges;
    for (int index = 0; index < 2000; ++index) {
        edges.append({nodes[random.bounded(500)].id, nodes[random.bounded(500)].id,
                      0.08 + random.generateDouble() * 0.92});
    }
    for (auto _ : state)
        NoteGraphViewModel::stepLayout(nodes, edges, std::nullopt);
}
BENCHMARK(BM_LayoutStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
