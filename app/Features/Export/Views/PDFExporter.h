#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QWebEngineProfile;

namespace mossleaf {

class ExportPageSchemeHandler;

// Prints a finished HTML page to PDF through a hidden web page that runs no script and reads
// no local files; relative references reach only the editor resources folder. Each export has
// its own page, released when it ends; the off-the-record profile stays for the next export. Needs
// ExportPageSchemeHandler::registerScheme() before the QApplication.
class PDFExporter : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{60000};

    explicit PDFExporter(std::optional<QString> resourceDirectory,
                         std::chrono::milliseconds timeLimit = defaultTimeLimit,
                         QObject *parent = nullptr);

    // Called on the GUI thread. pageSize and marginPoints are in points; the margin goes on
    // all four sides, since the engine ignores the page's own @page margin. Fails with
    // PDFExportError when the page does not load, its renderer ends or the time limit
    // passes, and with AppError::exportFailed("PDF") when printing gives no bytes.
    QFuture<QByteArray> exportPDF(const QString &html, const QSizeF &pageSize, double marginPoints);

    ~PDFExporter() override;

private:
    // Kept warm across exports; each export has its own page in it.
    std::unique_ptr<QWebEngineProfile> m_profile;
    ExportPageSchemeHandler *m_pages;
    std::chrono::milliseconds m_timeLimit;
    // Declared last, so the pages go before their profile.
    QObject m_jobs;
};

} // namespace mossleaf
