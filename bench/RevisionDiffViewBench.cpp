#include "Features/Editor/Pane/Views/RevisionDiffView.h"
#include "WaitFor.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace mossleaf;

namespace {

QString revisionText(qsizetype count, qsizetype changeEvery)
{
    QStringList lines;
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const bool changed = changeEvery > 0 && i % changeEvery == 0;
        lines.append((changed ? QStringLiteral("바뀐 줄 ") : QStringLiteral("메모의 줄 ")) +
                     QString::number(i) + QStringLiteral(" 몇 마디로 된 문장"));
    }
    return lines.join(QLatin1Char('\n'));
}

// From opening the diff of a revision with 1 % of its lines changed to its first paint: the
// diff on the pool, the column filled, the rows on screen laid out and drawn.
void BM_DiffViewOpened(benchmark::State &state)
{
    const QString oldText = revisionText(state.range(0), 0);
    const QString newText = revisionText(state.range(0), 100);
    for (auto _ : state) {
        RevisionDiffView view(oldText, newText);
        view.resize(720, 460);
        view.show();
        if (!waitFor([&] { return view.isReady(); }, 60000)) {
            state.SkipWithError("the diff never finished");
            return;
        }
        view.repaint();
    }
}
BENCHMARK(BM_DiffViewOpened)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
