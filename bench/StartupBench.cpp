// Starts the real mossleaf program offscreen on a copy of the 20,000-note corpus and measures,
// from the launch, when the progress page has painted and when the bootstrap is done.
#include "Corpus/CorpusGenerator.h"

#include "Services/SearchIndexService.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SchemaMigrator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vector>

using namespace mossleaf;

namespace {

// The data folder with the corpus as the application keeps it, its index built, so that every
// start finds the steady state of a used installation.
class StartupCorpus
{
public:
    static StartupCorpus &instance()
    {
        static StartupCorpus corpus;
        return corpus;
    }

    QString dataHome() const { return m_root.filePath("data"); }
    QString configHome() const { return m_root.filePath("config"); }

private:
    StartupCorpus()
    {
        const QString folder = QDir(dataHome()).filePath("Mossleaf");
        QDir().mkpath(folder);
        QDir().mkpath(configHome());
        CorpusGenerator::Options options;
        const QString path = CorpusGenerator::workingCopy(MOSSLEAF_BENCH_CACHE_DIR, options,
                                                          QDir(folder).filePath("Mossleaf.sqlite"));
        auto db = std::make_shared<DatabaseManager>(path);
        SchemaMigrator::migrate(*db);
        SearchIndexService(db).rebuild();
    }

    QTemporaryDir m_root;
};

// Milliseconds from the launch until the line holding the text is read; -1 when it never came.
struct Milestones
{
    double paintedMs = -1;
    double bootstrapDoneMs = -1;
    double loggedPaintedMs = -1;
    double loggedBootstrapDoneMs = -1;
    double noteListPaintedMs = -1;
};

double loggedMs(const QString &line)
{
    static const QRegularExpression pattern(QStringLiteral("at (\\d+) ms"));
    const QRegularExpressionMatch match = pattern.match(line);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

Milestones startOnce()
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", StartupCorpus::instance().dataHome());
    environment.insert("XDG_CONFIG_HOME", StartupCorpus::instance().configHome());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // The engine refuses to start its sandbox as root, as on a CI runner.
    if (::geteuid() == 0)
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);

    Milestones milestones;
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(MOSSLEAF_BINARY), {});
    while (milestones.noteListPaintedMs < 0 && clock.elapsed() < 30000 &&
           process.state() != QProcess::NotRunning) {
        if (!process.canReadLine() && !process.waitForReadyRead(100))
            continue;
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine());
            const double now = clock.nsecsElapsed() / 1e6;
            if (line.contains("progress page painted")) {
                milestones.paintedMs = now;
                milestones.loggedPaintedMs = loggedMs(line);
            } else if (line.contains("bootstrap done")) {
                milestones.bootstrapDoneMs = now;
                milestones.loggedBootstrapDoneMs = loggedMs(line);
            } else if (line.contains("note list painted")) {
                milestones.noteListPaintedMs = now;
            }
        }
    }
    // terminate() does nothing once the program has gone; a kill of pid 0 would hit our own group.
    process.terminate();
    process.waitForFinished(15000);
    return milestones;
}

void startup(benchmark::State &state)
{
    StartupCorpus::instance();
    for (auto _ : state) {
        const Milestones milestones = startOnce();
        if (milestones.bootstrapDoneMs < 0 || milestones.paintedMs < 0) {
            state.SkipWithError("the program did not report its start-up milestones");
            break;
        }
        state.SetIterationTime(milestones.bootstrapDoneMs / 1000);
        state.counters["painted_ms"] = milestones.paintedMs;
        state.counters["note_list_painted_ms"] = milestones.noteListPaintedMs;
        state.counters["bootstrap_after_paint_ms"] =
            milestones.bootstrapDoneMs - milestones.paintedMs;
        state.counters["logged_painted_ms"] = milestones.loggedPaintedMs;
        state.counters["logged_bootstrap_after_paint_ms"] =
            milestones.loggedBootstrapDoneMs - milestones.loggedPaintedMs;
    }
}

double percentile95(const std::vector<double> &values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, size_t(0.95 * double(sorted.size())))];
}

BENCHMARK(startup)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ComputeStatistics("p95", percentile95)
    ->ReportAggregatesOnly(true);

} // namespace
