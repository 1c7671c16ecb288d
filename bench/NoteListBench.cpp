#include "Corpus/CorpusGenerator.h"
#include "Features/NoteList/NoteListViewModel.h"
#include "Features/NoteList/Views/NoteListView.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchIndexService.h"
#include "Services/SearchUseCase.h"
#include "Services/TagUseCase.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteTagRepository.h"
#include "Storage/SchemaMigrator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

using namespace mossleaf;

namespace {

constexpr double mebibyte = 1024.0 * 1024.0;

// The services over a copy of the 20,000-note corpus, upgraded by the application's migrator.
struct CorpusServices
{
    explicit CorpusServices(const QString &path)
        : db(std::make_shared<DatabaseManager>(path)),
          index(std::make_shared<SearchIndexService>(db)),
          notes(std::make_shared<SQLiteNoteRepository>(db), index),
          tags(std::make_shared<SQLiteTagRepository>(db), index), search(index)
    {
        SchemaMigrator::migrate(*db);
    }

    std::unique_ptr<NoteListViewModel> viewModel() const
    {
        return std::make_unique<NoteListViewModel>(notes, tags, search);
    }

    std::shared_ptr<DatabaseManager> db;
    std::shared_ptr<SearchIndexService> index;
    NoteUseCase notes;
    TagUseCase tags;
    SearchUseCase search;
};

class Corpus
{
public:
    // A fresh writable copy of the corpus.
    static QString copy()
    {
        static Corpus corpus;
        const QString path = corpus.m_directory.filePath(
            QStringLiteral("notelist-%1.sqlite").arg(++corpus.m_copies));
        CorpusGenerator::Options options;
        return CorpusGenerator::workingCopy(MOSSLEAF_BENCH_CACHE_DIR, options, path);
    }

    // One shared copy for the benchmarks that only read or undo what they change.
    static const CorpusServices &shared()
    {
        static const CorpusServices services(copy());
        return services;
    }

private:
    QTemporaryDir m_directory;
    int m_copies = 0;
};

// Runs the GUI thread's event loop until the future finishes, sleeping while it waits so the
// storage thread has the processor.
template <typename T> void await(const QFuture<T> &future)
{
    if (future.isFinished())
        return;
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    loop.exec();
}

double heapInUse()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks);
}

// The peak resident size since the last reset, where the kernel allows the reset.
double peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// From the call of load(all) until the list is published on the GUI thread; the counters give
// the heap the published list holds and the peak resident growth of the load.
void BM_LoadAll(benchmark::State &state)
{
    const CorpusServices &services = Corpus::shared();
    double held = 0;
    double peak = 0;
    qsizetype listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = heapInUse();
        resetPeakResident();
        const double residentBefore = peakResidentKilobytes();
        std::unique_ptr<NoteListViewModel> model = services.viewModel();
        state.ResumeTiming();
        await(model->load(NoteListFilter::all()));
        state.PauseTiming();
        listed = model->notes().size();
        held = (heapInUse() - before) / mebibyte;
        peak = (peakResidentKilobytes() - residentBefore) / 1024.0;
        model.reset();
        state.ResumeTiming();
    }
    state.counters["notes"] = double(listed);
    state.counters["held_MiB"] = held;
    state.counters["peak_growth_MiB"] = peak;
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond)->Iterations(15);

// The storage thread's part of that load alone, on the calling thread, so its processor time
// shows apart from the waiting of a busy machine.
void BM_SummaryRead(benchmark::State &state)
{
    const CorpusServices &services = Corpus::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(services.notes.noteSummaries(NoteListFilter::all()));
}
BENCHMARK(BM_SummaryRead)->Unit(benchmark::kMillisecond)->Iterations(15);

// The loaded 20,000 rows handed to the column and its first screen painted offscreen.
void BM_RowsToFirstScreen(benchmark::State &state)
{
    const CorpusServices &services = Corpus::shared();
    std::unique_ptr<NoteListViewModel> model = services.viewModel();
    await(model->load(NoteListFilter::all()));
    const QList<NoteSummary> rows = model->notes();
    for (auto _ : state) {
        state.PauseTiming();
        model->notesModel()->reset({});
        NoteListView view(model.get(), SidebarSelection::all(), std::nullopt, {}, {});
        view.resize(320, 900);
        state.ResumeTiming();
        model->notesModel()->reset(rows);
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_RowsToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(15);

// An autosave's replacement of the last row of 20,000 (the longest search for its id).
void BM_ReplaceNote(benchmark::State &state)
{
    const CorpusServices &services = Corpus::shared();
    std::unique_ptr<NoteListViewModel> model = services.viewModel();
    await(model->load(NoteListFilter::all()));
    Note note = services.notes.note(model->notes().last().id).value();
    int resets = 0;
    QObject::connect(model->notesModel(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    for (auto _ : state) {
        note.title = QStringLiteral("제목 %1").arg(state.iterations());
        model->replaceNote(note);
    }
    state.counters["resets"] = resets;
}
BENCHMARK(BM_ReplaceNote)->Unit(benchmark::kMicrosecond);

// 1,000 of the 20,000 listed notes checked and moved to the trash or deleted for good, from the
// call until the list has changed once at the end.
void bulkDelete(benchmark::State &state, bool permanently)
{
    for (auto _ : state) {
        state.PauseTiming();
        CorpusServices services(Corpus::copy());
        std::unique_ptr<NoteListViewModel> model = services.viewModel();
        await(model->load(NoteListFilter::all()));
        if (permanently) {
            // The trash of the corpus is small: fill it first.
            model->toggleSelectionMode();
            for (qsizetype row = 0; row < 1000; ++row)
                model->toggleChecked(model->notes().at(row * 19).id);
            await(model->deleteCheckedNotes(false));
            await(model->load(NoteListFilter::trash()));
        }
        model->toggleSelectionMode();
        for (qsizetype row = 0; row < 1000; ++row)
            model->toggleChecked(model->notes().at(row * (model->notes().size() / 1000)).id);
        int removals = 0;
        QObject::connect(model->notesModel(), &QAbstractItemModel::rowsRemoved,
                         [&removals] { ++removals; });
        state.ResumeTiming();
        await(model->deleteCheckedNotes(permanently));
        state.PauseTiming();
        state.counters["listed_after"] = double(model->notes().size());
        state.counters["row_removals"] = removals;
        model.reset();
        state.ResumeTiming();
    }
}

void BM_BulkTrash1000(benchmark::State &state)
{
    bulkDelete(state, false);
}
BENCHMARK(BM_BulkTrash1000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BulkDeletePermanently1000(benchmark::State &state)
{
    bulkDelete(state, true);
}
BENCHMARK(BM_BulkDeletePermanently1000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
