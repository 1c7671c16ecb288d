#include "Services/WidgetSnapshotStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace mossleaf;

namespace {

// The widget program on the display of this run (start it under xvfb-run -a), over a snapshot
// of twelve notes in a fresh data folder.
class WidgetProcess
{
public:
    WidgetProcess()
    {
        QList<WidgetNoteSummary> notes;
        for (int number = 0; number < 12; ++number)
            notes.append({QUuid::createUuid(), QStringLiteral("메모 %1").arg(number),
                          QStringLiteral("미리 보기 텍스트"), Date::now(), number % 3 == 0, false});
        WidgetSnapshotStore::write({Date::now(), notes},
                                   m_root.filePath("data/" + WidgetSnapshotStore::folderName()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_DATA_HOME", m_root.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", m_root.filePath("config"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }

    ~WidgetProcess()
    {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }

    // Starts the program and waits for its first paint; the milliseconds in between.
    double startUntilFirstPaint()
    {
        QElapsedTimer clock;
        clock.start();
        m_process.start(QStringLiteral(MOSSLEAF_WIDGET_PROGRAM), {"--family", "large"});
        QByteArray output;
        while (!output.contains("first paint") && m_process.waitForReadyRead(10000))
            output += m_process.readAll();
        return output.contains("first paint") ? double(clock.nsecsElapsed()) / 1e6 : -1;
    }

    // Context switches and CPU ticks of the process so far, from /proc.
    std::pair<qint64, qint64> wakeupsAndTicks() const
    {
        const QString proc = QStringLiteral("/proc/%1/").arg(m_process.processId());
        QFile status(proc + "status");
        qint64 switches = 0;
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.contains("ctxt_switches"))
                    switches += line.split('\t').last().trimmed().toLongLong();
            }
        }
        QFile stat(proc + "stat");
        qint64 ticks = 0;
        if (stat.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = stat.readAll().split(')').last().split(' ');
            // utime and stime are fields 14 and 15 of the line; here counted after the name.
            ticks = fields.value(12).toLongLong() + fields.value(13).toLongLong();
        }
        return {switches, ticks};
    }

private:
    QTemporaryDir m_root;
    QProcess m_process;
};

// Start to first paint of a large widget with twelve notes; the goal is a median under 300 ms.
void startToFirstPaint(benchmark::State &state)
{
    std::vector<double> milliseconds;
    for (auto _ : state) {
        WidgetProcess widget;
        const double elapsed = widget.startUntilFirstPaint();
        if (elapsed < 0) {
            state.SkipWithError("the widget did not paint (is DISPLAY set?)");
            return;
        }
        milliseconds.push_back(elapsed);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds.at(milliseconds.size() / 2);
    state.counters["max_ms"] = milliseconds.back();
}
BENCHMARK(startToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// An idle widget, once shown, should wake only for a folder change or its 900 s timer: the
// context switches and CPU ticks it spends in ten quiet seconds.
void idleWakeups(benchmark::State &state)
{
    for (auto _ : state) {
        WidgetProcess widget;
        if (widget.startUntilFirstPaint() < 0) {
            state.SkipWithError("the widget did not paint (is DISPLAY set?)");
            return;
        }
        QThread::sleep(2);
        const auto before = widget.wakeupsAndTicks();
        QThread::sleep(10);
        const auto after = widget.wakeupsAndTicks();
        state.counters["wakeups_in_10s"] = double(after.first - before.first);
        state.counters["cpu_ticks_in_10s"] = double(after.second - before.second);
    }
}
BENCHMARK(idleWakeups)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
