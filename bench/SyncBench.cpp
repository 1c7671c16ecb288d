/*
 * Measures syncing the generated note corpus into a local sync folder, in three cases: a full sync
 * when nothing changed (2,000 and 20,000 notes), a first sync into an empty folder on tmpfs and on
 * disk, and a single-note sync after each save. SyncSetup copies the cached corpus into a
 * temporary database and builds the note, index and sync-state services over that one
 * DatabaseManager. syncAll lists the remote folder once and then syncs every note against that
 * listing. synced keeps one set-up per note count and runs a first sync when it creates it, so the
 * unchanged benchmark starts from an already synced folder.
 */
#include "Corpus/CorpusGenerator.h"

#include "Document/EditorDocument.h"
#include "Features/Sync/OneDriveFolderSyncProvider.h"
#include "Features/Sync/OneDriveSyncUseCase.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchIndexService.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SQLiteSyncStateRepository.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

using namespace mossleaf;

namespace {

// Reads the VmRSS line of this process's status file in kilobytes; mid(6) skips the six characters
// of "VmRSS:". It returns 0 when the file can't be opened or has no such line, which makes any
// growth computed from it meaningless.
double residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream lines(&status);
    for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine()) {
        if (line.startsWith(QStringLiteral("VmRSS:")))
            return line.mid(6).remove(QStringLiteral("kB")).trimmed().toDouble();
    }
    return 0;
}

// A corpus database of the given size with its services and a sync folder under the parent.
struct SyncSetup
{
    // QTemporaryDir replaces the trailing XXXXXX with random characters, so each set-up gets its
    // own sync folder under the parent. The database copy goes into the default temporary
    // directory instead.
    SyncSetup(int noteCount, const QString &folderParent)
        : folder(folderParent + QStringLiteral("/mossleaf-sync-bench-XXXXXX"))
    {
        CorpusGenerator::Options options;
        options.noteCount = noteCount;
        const QString path = CorpusGenerator::workingCopy(MOSSLEAF_BENCH_CACHE_DIR, options,
                                                          directory.filePath("sync.sqlite"));
        db = std::make_shared<DatabaseManager>(path);
        // The note repository and the search index are shared by both use cases, so notes saved
        // through noteUseCase are the ones the sync use case reads.
        auto notes = std::make_shared<SQLiteNoteRepository>(db);
        auto index = std::make_shared<SearchIndexService>(db);
        noteUseCase = std::make_unique<NoteUseCase>(notes, index);
        useCase = std::make_unique<OneDriveSyncUseCase>(
            notes, std::make_shared<SQLiteSyncStateRepository>(db), index, "bench");
    }

    // The full run of the sync sheet: one listing, then every live note, one after another.
    std::map<SyncOutcome::Kind, int> syncAll()
    {
        // A provider is made on each call. The listing is keyed by remote id, and QHash::insert
        // replaces an earlier entry with the same id.
        OneDriveFolderSyncProvider provider(folder.path(), "bench");
        const QString identity = provider.storeIdentity();
        QHash<QString, RemoteNote> listing;
        for (const RemoteNote &remote : provider.listRemoteNotes())
            listing.insert(remote.id, remote);
        std::map<SyncOutcome::Kind, int> counts;
        // std::map::operator[] starts each outcome kind at 0, so the map holds a tally of outcomes
        // from this pass only.
        for (const NoteSummary &note : useCase->notesToSync())
            ++counts[useCase->sync(note, listing, identity, provider).kind];
        return counts;
    }

    QTemporaryDir directory;
    QTemporaryDir folder;
    std::shared_ptr<DatabaseManager> db;
    std::unique_ptr<NoteUseCase> noteUseCase;
    std::unique_ptr<OneDriveSyncUseCase> useCase;
};

SyncSetup &synced(int noteCount)
{
    // Keyed by note count and kept for the whole run. The first syncAll fills the folder on
    // /dev/shm (tmpfs), so later passes find every package already present.
    static std::map<int, std::unique_ptr<SyncSetup>> setups;
    std::unique_ptr<SyncSetup> &setup = setups[noteCount];
    if (!setup) {
        setup = std::make_unique<SyncSetup>(noteCount, QStringLiteral("/dev/shm"));
        setup->syncAll();
    }
    return *setup;
}

// Nothing changed on either side: every note is up to date and nothing is written.
void BM_FullSyncUnchanged(benchmark::State &state)
{
    SyncSetup &setup = synced(int(state.range(0)));
    // One untimed pass before the RSS baseline, so rssGrowthMiB covers only the timed passes.
    setup.syncAll();
    const double before = residentKilobytes();
    int upToDate = 0;
    for (auto _ : state)
        upToDate = setup.syncAll()[SyncOutcome::Kind::upToDate];
    state.counters["upToDate"] = upToDate;
    state.counters["rssGrowthMiB"] = (residentKilobytes() - before) / 1024;
}
BENCHMARK(BM_FullSyncUnchanged)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The first sync into an empty folder: every note uploaded, four flushes per package.
void BM_FirstSync(benchmark::State &state, const QString &parent)
{
    for (auto _ : state) {
        // The corpus copy and service construction stay outside the measured time.
        state.PauseTiming();
        SyncSetup setup(int(state.range(0)), parent);
        state.ResumeTiming();
        benchmark::DoNotOptimize(setup.syncAll());
    }
    // Derived rather than measured: four per note, for example 2,000 × 4 = 8,000.
    state.counters["fsyncs"] = double(state.range(0)) * 4;
}
BENCHMARK_CAPTURE(BM_FirstSync, tmpfs, QStringLiteral("/dev/shm"))
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The same first sync, but with the folder on the disk under the benchmark cache directory.
BENCHMARK_CAPTURE(BM_FirstSync, disk, QStringLiteral(MOSSLEAF_BENCH_CACHE_DIR))
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One note edited and synced, as after each save, on a disk folder holding 2,000 packages.
void BM_SyncNoteAfterSave(benchmark::State &state)
{
    // Static, so the set-up and its disk folder persist across repetitions. The comma expression
    // runs the first full sync exactly once and yields true.
    static SyncSetup setup(2000, QStringLiteral(MOSSLEAF_BENCH_CACHE_DIR));
    static const bool firstSync = (setup.syncAll(), true);
    benchmark::DoNotOptimize(firstSync);
    const QList<Note> notes = setup.noteUseCase->notes(NoteListFilter::all());
    OneDriveFolderSyncProvider provider(setup.folder.path(), "bench");
    std::vector<double> milliseconds;
    int round = 0;
    int uploaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Cycles through the notes. ++round appends a new number each time, so the body always
        // differs from the stored one.
        const Note &note = notes[round % notes.size()];
        // A body edit, so that every sync uploads.
        const QString text = note.plainText + QString::number(++round);
        setup.noteUseCase->save(
            NoteUseCase::updatedNote(*setup.noteUseCase->note(note.id), note.title,
                                     EditorDocument::fromPlainText(text), text));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The bool converts to 0 or 1, counting the syncs that reported an upload.
        uploaded += setup.useCase->sync(note.id, provider).kind == SyncOutcome::Kind::uploaded;
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // Percentiles by index into the sorted times. With 200 iterations, p50 is element 100 and p95
    // is element 200 × 95 / 100 = 190.
    state.counters["p50ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p95ms"] = milliseconds[milliseconds.size() * 95 / 100];
    state.counters["uploaded"] = uploaded;
}
BENCHMARK(BM_SyncNoteAfterSave)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
