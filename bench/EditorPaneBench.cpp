/*
 * Times the line diff and the heading outline builder on generated inputs that are built once,
 * outside the timed loop, so each iteration runs just one diff or one tree build. The peak-memory
 * case instead forks a child for each iteration. It reads the child's maximum resident size back
 * through wait4, so the figure covers only that child's text building and single diff, not the
 * benchmark process.
 */
#include "Features/Editor/Pane/HeadingOutlineBuilder.h"
#include "Features/Editor/Pane/TextDiff.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

using namespace mossleaf;

namespace {

QString linesText(qsizetype count, const QString &prefix, qsizetype changeEvery)
{
    QStringList lines;
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const bool changed = changeEvery > 0 && i % changeEvery == 0;
        lines.append((changed ? prefix : QStringLiteral("line")) + QString::number(i) +
                     QStringLiteral(" of a revision of the note, some words long"));
    }
    return lines.join(QLatin1Char('\n'));
}

void BM_DiffFullyRewritten(benchmark::State &state)
{
    // changeEvery 1 prefixes every line, so no line of the old text equals any line of the new
    // one.
    const QString oldText = linesText(state.range(0), QStringLiteral("old"), 1);
    const QString newText = linesText(state.range(0), QStringLiteral("new"), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextDiff::lines(oldText, newText));
}
BENCHMARK(BM_DiffFullyRewritten)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DiffOnePercentChanged(benchmark::State &state)
{
    const QString oldText = linesText(state.range(0), QStringLiteral("line"), 0);
    const QString newText = linesText(state.range(0), QStringLiteral("edited"), 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextDiff::lines(oldText, newText));
}
BENCHMARK(BM_DiffOnePercentChanged)->Arg(10000)->Unit(benchmark::kMillisecond);

// Peak memory of one fully rewritten diff, measured in a fresh child process.
void BM_DiffPeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const pid_t child = fork();
        // _exit ends the child without running the parent's atexit handlers or flushing its copied
        // stdio buffers.
        if (child == 0) {
            const QString oldText = linesText(state.range(0), QStringLiteral("old"), 1);
            const QString newText = linesText(state.range(0), QStringLiteral("new"), 1);
            benchmark::DoNotOptimize(TextDiff::lines(oldText, newText));
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        // ru_maxrss filled by wait4 belongs to the child, in kilobytes on Linux.
        wait4(child, &status, 0, &usage);
        state.counters["maxrss_kB"] = double(usage.ru_maxrss);
    }
}
BENCHMARK(BM_DiffPeakMemory)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OutlineBuild(benchmark::State &state)
{
    QList<HeadingOutlineItem> items;
    for (qint64 i = 0; i < state.range(0); ++i)
        items.append({i * 40, 1 + i % 6, QStringLiteral("제목 %1").arg(i)});
    for (auto _ : state)
        benchmark::DoNotOptimize(HeadingOutlineBuilder::buildTree(items));
}
BENCHMARK(BM_OutlineBuild)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
