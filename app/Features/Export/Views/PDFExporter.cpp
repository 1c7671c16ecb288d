/*
 * Turns an HTML string into PDF bytes with one QWebEnginePage per export, inside a profile owned
 * by the exporter. The HTML is registered with the scheme handler and loaded from its URL, then
 * printed with printToPdf. A shared QPromise carries the bytes or the error back. Each export has
 * a job QObject under m_jobs that parents its page and timer, and deleting the job removes the
 * page's HTML from the handler.
 */
#include "Features/Export/Views/PDFExporter.h"

#include "Features/Export/PDFExportError.h"
#include "Features/Export/Views/ExportPageSchemeHandler.h"
#include "Storage/AppError.h"

#include <QPageLayout>
#include <QPromise>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <memory>

namespace mossleaf {

PDFExporter::PDFExporter(std::optional<QString> resourceDirectory,
                         std::chrono::milliseconds timeLimit, QObject *parent)
    : QObject(parent), m_profile(std::make_unique<QWebEngineProfile>()),
      m_pages(new ExportPageSchemeHandler(std::move(resourceDirectory), m_profile.get())),
      m_timeLimit(timeLimit)
{
    // The handler is installed on this profile only, so only pages of this exporter resolve the
    // scheme.
    m_profile->installUrlSchemeHandler(QByteArray(ExportPageSchemeHandler::scheme), m_pages);
}

PDFExporter::~PDFExporter() = default;

QFuture<QByteArray> PDFExporter::exportPDF(const QString &html, const QSizeF &pageSize,
                                           double marginPoints)
{
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    QFuture<QByteArray> future = promise->future();

    // One job per export holds its page; the page is served until the job is gone.
    auto *job = new QObject(&m_jobs);
    const QUrl url = m_pages->addPage(html.toUtf8());
    // Using m_pages as context drops the connection if the handler is already gone when the job is
    // destroyed.
    connect(job, &QObject::destroyed, m_pages, [pages = m_pages, url] { pages->removePage(url); });
    auto *page = new QWebEnginePage(m_profile.get(), job);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);

    // The first outcome settles the promise; a later timeout, renderer end or print callback sees
    // a finished future and does nothing. deleteLater is used because finish runs inside signals
    // of objects the job owns.
    auto finish = [promise, job](const std::function<void()> &settle) {
        if (promise->future().isFinished())
            return;
        settle();
        promise->finish();
        job->deleteLater();
    };
    auto fail = [promise, finish](const std::exception_ptr &error) {
        finish([&] { promise->setException(error); });
    };

    auto *timer = new QTimer(job);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, job,
            [fail] { fail(std::make_exception_ptr(PDFExportError())); });
    connect(page, &QWebEnginePage::renderProcessTerminated, job,
            [fail] { fail(std::make_exception_ptr(PDFExportError())); });

    // ExactMatch keeps the given point size instead of snapping it to a nearby standard paper
    // size.
    const QPageLayout layout(
        QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(marginPoints, marginPoints, marginPoints, marginPoints),
        QPageLayout::Point);
    connect(
        page, &QWebEnginePage::loadFinished, job, [page, layout, promise, finish, fail](bool ok) {
            if (!ok) {
                fail(std::make_exception_ptr(PDFExportError()));
                return;
            }
            page->printToPdf(
                [promise, finish, fail](const QByteArray &pdf) {
                    // An empty result counts as a failure, not as an empty PDF.
                    if (pdf.isEmpty()) {
                        fail(
                            std::make_exception_ptr(AppError::exportFailed(QStringLiteral("PDF"))));
                        return;
                    }
                    finish([&] { promise->addResult(pdf); });
                },
                layout);
        });

    // The timer starts before the load, so the limit covers both loading and printing.
    timer->start(m_timeLimit);
    page->load(url);
    return future;
}

} // namespace mossleaf
