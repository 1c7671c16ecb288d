/*
 * Applies the navigation policy to the editor page. Each navigation request asks the policy, along
 * with whether user input came in the last second, and is then allowed, opened by the desktop, or
 * refused. A window the page asks to open becomes a hidden catcher page that judges only its first
 * address the same way and then deletes itself. Console messages from the page's scripts go to the
 * log, errors as warnings.
 */
#include "Features/Editor/WebView/EditorWebPage.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(editorPageLog, "com.mossleaf.app.editor")

// How long after a click or key press a link navigation still counts as the user's.
constexpr qint64 userInputWindowMs = 1000;

void openExternally(const QUrl &url)
{
    // A failed open is only logged; the page has refused the navigation either way.
    if (!QDesktopServices::openUrl(url))
        qCWarning(editorPageLog) << "no application opened" << url.scheme() << "link";
}

// Stands in for a window the page asked for: it learns the address of the first navigation,
// hands it to the policy and is gone; it never shows anything.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, EditorNavigationPolicy policy, bool byUser,
                     QObject *parent)
        : QWebEnginePage(profile, parent), m_policy(std::move(policy)), m_byUser(byUser)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // Only the first request is judged; any that arrive before deletion are refused without
        // opening anything.
        if (!m_handled) {
            m_handled = true;
            if (m_policy.decideNewWindow(url, m_byUser) ==
                EditorNavigationPolicy::Decision::openExternally)
                openExternally(url);
            // deleteLater defers destruction to the event loop, so the page is not destroyed
            // inside its own callback.
            deleteLater();
        }
        // Always false, so the catcher never loads anything, even the address it passed on.
        return false;
    }

private:
    EditorNavigationPolicy m_policy;
    bool m_byUser;
    bool m_handled = false;
};

} // namespace

EditorWebPage::EditorWebPage(QWebEngineProfile *profile, const QUrl &pageUrl, QObject *parent)
    : QWebEnginePage(profile, parent), m_policy(pageUrl)
{
}

void EditorWebPage::noteUserInput()
{
    m_lastUserInput.start();
}

bool EditorWebPage::followsUserInput() const
{
    // An invalid timer means no input has been noted yet, so the navigation counts as the page's.
    // With input at 0 ms, a link at 999 ms counts as the user's, and one at 1000 ms does not.
    return m_lastUserInput.isValid() && m_lastUserInput.elapsed() < userInputWindowMs;
}

bool EditorWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    switch (m_policy.decide(url, type, isMainFrame, followsUserInput())) {
    case EditorNavigationPolicy::Decision::allow:
        return true;
    case EditorNavigationPolicy::Decision::openExternally:
        openExternally(url);
        return false;
    case EditorNavigationPolicy::Decision::refuse:
        // Only the scheme is logged, not the whole address.
        qCInfo(editorPageLog) << "refused navigation to" << url.scheme() << "address";
        return false;
    }
    // Reached only if the switch matched no value; the navigation is refused.
    return false;
}

QWebEnginePage *EditorWebPage::createWindow(WebWindowType)
{
    // Whether the window follows user input is fixed now, when it is requested, not when its first
    // navigation arrives later.
    return new NewWindowCatcher(profile(), m_policy, followsUserInput(), this);
}

void EditorWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                             const QString &message, int lineNumber,
                                             const QString &sourceId)
{
    if (level == ErrorMessageLevel)
        qCWarning(editorPageLog).noquote() << sourceId << lineNumber << message;
    else
        qCDebug(editorPageLog).noquote() << sourceId << lineNumber << message;
}

} // namespace mossleaf
