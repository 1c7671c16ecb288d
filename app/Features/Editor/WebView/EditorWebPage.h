#pragma once

#include "Features/Editor/WebView/EditorNavigationPolicy.h"

#include <QElapsedTimer>
#include <QWebEnginePage>

namespace mossleaf {

// The page of the editor view: applies the navigation policy to every navigation and to every
// window the page asks to open.
class EditorWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    EditorWebPage(QWebEngineProfile *profile, const QUrl &pageUrl, QObject *parent);

    // The view calls this for every click and key press of the user, so that a link followed
    // right after it counts as the user's and not as the page's own.
    void noteUserInput();
    bool followsUserInput() const;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceId) override;

private:
    EditorNavigationPolicy m_policy;
    QElapsedTimer m_lastUserInput;
};

} // namespace mossleaf
