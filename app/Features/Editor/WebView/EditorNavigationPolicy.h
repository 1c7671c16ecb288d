#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace mossleaf {

// Keeps the editor view on its page. Links in notes come from synced, outside documents, so a
// followed link leaves the application only for the web and mail, and only when the user
// clicked it; everything else, navigations the page starts by itself included, is refused.
class EditorNavigationPolicy
{
public:
    enum class Decision { allow, openExternally, refuse };

    explicit EditorNavigationPolicy(QUrl pageUrl);

    // A navigation of the editor view itself. The engine reports a script's navigation as a
    // link click too, so `byUser` tells whether the user's own input just came before it.
    Decision decide(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame,
                    bool byUser) const;
    // The first navigation of a window the page asked to open (target=_blank and the like).
    Decision decideNewWindow(const QUrl &url, bool byUser) const;

private:
    QUrl m_pageUrl;
};

} // namespace mossleaf
