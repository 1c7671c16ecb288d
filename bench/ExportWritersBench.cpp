#include "Features/Editor/WebView/WebEditorResources.h"
#include "Features/Export/RTFExporter.h"
#include "Features/Export/Views/ExportPageSchemeHandler.h"
#include "Features/Export/Views/PDFExporter.h"
#include "Features/Export/Views/PDFPreviewSheet.h"
#include "HeadlessProcess.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace mossleaf;

namespace {

QString dataImage(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0x3d, 0x8e, 0xf0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\">")
        .arg(QString::fromLatin1(png.toBase64()));
}

// A page of about `bytes` of Korean paragraphs with `images` images spread through it.
QString page(qsizetype bytes, int images)
{
    const QString paragraph = QStringLiteral("<p>다음 주 <b>월요일</b>에 새 버전을 출시합니다. "
                                             "회의록과 <i>할 일</i>을 정리했습니다.</p>");
    const qsizetype paragraphs = bytes / paragraph.toUtf8().size();
    QString html = QStringLiteral("<html><body>");
    for (qsizetype index = 0; index < paragraphs; ++index) {
        html += paragraph;
        if (images > 0 && index % std::max<qsizetype>(paragraphs / images, 1) == 0)
            html += dataImage(64);
    }
    return html + QStringLiteral("</body></html>");
}

// RTF of a page of the given size with 20 images; the goal is 2 MB under 2 s, linear in size.
void BM_RTFOfPage(benchmark::State &state)
{
    const QString html = page(state.range(0), 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(RTFExporter::rtfData(html));
    state.SetBytesProcessed(state.iterations() * html.toUtf8().size());
}
BENCHMARK(BM_RTFOfPage)->Arg(512 << 10)->Arg(2 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

// A warm PDF of a 100-page note with 10 images; the goal is under 5 s.
void BM_PDFOfHundredPages(benchmark::State &state)
{
    // About 2,600 bytes fill one A4 page at the default size.
    const QString html = page(100 * 2600, 10);
    PDFExporter exporter(WebEditorResources::directoryPath());
    auto once = [&] {
        QFuture<QByteArray> future = exporter.exportPDF(html, {595, 842}, 72);
        // The program's event loop never sleeps between events; QTest::qWaitFor would, on
        // every step of the page's load and print.
        QEventLoop loop;
        QFutureWatcher<QByteArray> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished())
            loop.exec();
        return future.result();
    };
    once();
    for (auto _ : state)
        benchmark::DoNotOptimize(once());
}
BENCHMARK(BM_PDFOfHundredPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A 1,000-page file shows its count and first page; the goal is under 1 s.
void BM_PreviewOfThousandPages(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("thousand.pdf"));
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int index = 0; index < 1000; ++index) {
            if (index > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("%1쪽").arg(index + 1));
        }
    }
    for (auto _ : state) {
        PDFPreviewSheet sheet(path);
        sheet.resize(700, 760);
        sheet.show();
        if (!QTest::qWaitForWindowExposed(&sheet))
            state.SkipWithError("the sheet was not shown");
        benchmark::DoNotOptimize(sheet.grab());
        if (sheet.pageCount() != 1000)
            state.SkipWithError("wrong page count");
    }
}
BENCHMARK(BM_PreviewOfThousandPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    mossleaf::prepareHeadlessProcess();
    ExportPageSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
