#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace mossleaf {

// Serves one export page under "mossleaf-export://export/page.html" and, for the page's
// relative references, the files of the editor resources folder and nothing outside it.
class ExportPageSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // Constants, not objects, since the scheme is registered before main() may run.
    static constexpr char scheme[] = "mossleaf-export";
    static constexpr char pageHost[] = "export";
    static constexpr char pagePath[] = "/page.html";
    static QUrl pageUrl();

    // Registers the scheme; must run before the QApplication is made.
    static void registerScheme();

    ExportPageSchemeHandler(QByteArray pageHTML, std::optional<QString> resourceDirectory,
                            QObject *parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QByteArray m_pageHTML;
    std::optional<QString> m_resourceDirectory;
};

} // namespace mossleaf
