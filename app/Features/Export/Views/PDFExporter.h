#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <optional>

namespace mossleaf {

// Prints a finished HTML page to PDF through a hidden web page that runs no script and reads
// no local files; relative references reach only the editor resources folder. Each export has
// its own page, released when it ends. Needs ExportPageSchemeHandler::registerScheme() before
// the QApplication.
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

private:
    std::optional<QString> m_resourceDirectory;
    std::chrono::milliseconds m_timeLimit;
};

} // namespace mossleaf
