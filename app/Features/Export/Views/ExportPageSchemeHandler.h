#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace mossleaf {

// Serves export pages, each under a host of its own ("mossleaf-export://page-1/page.html"),
// and for their relative references the files of the editor resources folder and nothing
// outside it.
class ExportPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // A constant, not an object, since the scheme is registered before main() may run.
    static constexpr char scheme[] = "mossleaf-export";

    // Registers the scheme; must run before the QApplication is made.
    static void registerScheme();

    explicit ExportPageSchemeHandler(std::optional<QString> resourceDirectory,
                                     QObject *parent = nullptr);

    // Serves the page until it is removed; returns the URL to load it from.
    QUrl addPage(QByteArray html);
    void removePage(const QUrl &url);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    std::optional<QString> m_resourceDirectory;
    QHash<QString, QByteArray> m_pages;
    quint64 m_nextPage = 1;
};

} // namespace mossleaf
