#include "Corpus/CorpusGenerator.h"

#include "Storage/DatabaseManager.h"
#include "Storage/NoteListFilter.h"
#include "Storage/NoteSortOrder.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SchemaMigrator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <optional>

using namespace mossleaf;

namespace {

// The generated corpus, copied once per run so the benchmarks never change the cached file.
class WorkingDatabase
{
public:
    static const QString &path()
    {
        static WorkingDatabase database;
        return database.m_path;
    }

private:
    WorkingDatabase()
    {
        CorpusGenerator::Options options;
        options.noteCount = 20000;
        options.textBytes = 2048;
        m_path = CorpusGenerator::workingCopy(MOSSLEAF_BENCH_CACHE_DIR, options,
                                              m_directory.filePath("storage-bench.sqlite"));
    }

    QTemporaryDir m_directory;
    QString m_path;
};

std::optional<double> statusKilobytes(const QString &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream lines(&status);
    for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine()) {
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).remove(QStringLiteral("kB")).trimmed().toDouble();
    }
    return std::nullopt;
}

// Hands freed heap back to the system and lets VmHWM measure from here on, so the peak shows
// what the query itself holds. Kernels without the reset keep the peak of the whole process.
void resetPeakMemory()
{
    malloc_trim(0);
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

void guardedUpdate(benchmark::State &state)
{
    auto db = std::make_shared<DatabaseManager>(WorkingDatabase::path());
    SQLiteNoteRepository notes(db);
    const QList<Note> recent =
        notes.fetchNotes(NoteListFilter::recent(), NoteSortOrder::updatedDescending);
    if (recent.isEmpty()) {
        state.SkipWithError("the corpus has no notes");
        return;
    }
    Note note = recent.first();
    const QString original = note.plainText;
    qint64 edit = 0;
    for (auto _ : state) {
        const Date expected = note.updatedAt;
        note.plainText = original + QString::number(++edit);
        note.updatedAt = expected.addingSeconds(0.001);
        if (!notes.update(note, expected)) {
            state.SkipWithError("the guarded update wrote nothing");
            return;
        }
    }
}
BENCHMARK(guardedUpdate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Memory and the cost of a first load are taken from one fetch on a trimmed heap before the
// timed loop; the loop then measures repeated loads, as when the user switches lists.
void listAllUpdatedDescending(benchmark::State &state)
{
    auto db = std::make_shared<DatabaseManager>(WorkingDatabase::path());
    SQLiteNoteRepository notes(db);
    resetPeakMemory();
    const double residentBefore = statusKilobytes(QStringLiteral("VmRSS")).value_or(0);
    const auto start = std::chrono::steady_clock::now();
    const qsizetype count =
        notes.fetchNotes(NoteListFilter::all(), NoteSortOrder::updatedDescending).size();
    const std::chrono::duration<double, std::milli> firstFetch =
        std::chrono::steady_clock::now() - start;
    const double peak = statusKilobytes(QStringLiteral("VmHWM")).value_or(0);

    for (auto _ : state) {
        const QList<Note> listed =
            notes.fetchNotes(NoteListFilter::all(), NoteSortOrder::updatedDescending);
        benchmark::DoNotOptimize(listed.constData());
    }
    state.counters["notes"] = static_cast<double>(count);
    state.counters["first_fetch_ms"] = firstFetch.count();
    state.counters["peak_rss_MiB"] = peak / 1024;
    state.counters["query_peak_MiB"] = (peak - residentBefore) / 1024;
}
BENCHMARK(listAllUpdatedDescending)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Start-up work: open the existing file and bring it to the newest schema (nothing to do
// beyond reading the stored version). Closing is not timed.
void openAndMigrate(benchmark::State &state)
{
    const QString path = WorkingDatabase::path();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DatabaseManager db(path);
        SchemaMigrator::migrate(db);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(openAndMigrate)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
