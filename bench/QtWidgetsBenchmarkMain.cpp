// The main of benchmarks of widgets and web views: they run under a QApplication without a screen.
#include "HeadlessProcess.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    mossleaf::prepareHeadlessProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
