#pragma once

#include "Features/Editor/Bridge/RichEditor.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>
#include <optional>

class QWebEngineProfile;

namespace mossleaf {

class EditorBridge;
class EditorWebPage;
class RichEditorWebView;

// Owns one editor page in Qt WebEngine with its bridge: its own off-the-record profile, the
// web channel to the page, the navigation policy, zoom and find.
class RichEditorController : public QObject, public RichEditor
{
    Q_OBJECT

public:
    // Builds everything and starts loading the page.
    explicit RichEditorController(QObject *parent = nullptr);
    ~RichEditorController() override;

    EditorBridge *bridge() const { return m_bridge.get(); }
    QWebEnginePage *page() const;
    // The widget that shows the page. A view can be embedded, torn down and asked for again;
    // the page and its document stay.
    RichEditorWebView *webView();

    EditorBridgeDelegate *delegate() const;
    void setDelegate(EditorBridgeDelegate *delegate) override;

    quint64 load(const EditorDocument &document) override;
    void applyCommand(const QString &name,
                      const std::optional<QVariantMap> &args = std::nullopt) override;
    void setTheme(bool isDark) override;
    void setEditable(bool editable) override;
    void focusEditor() override;
    void reload() override;
    void setPageZoom(double zoom) override;
    void find(const QString &text, bool backwards, bool caseSensitive,
              std::function<void(bool matchFound)> completion) override;
    void replaceCurrentMatch(const QString &query, const QString &replacement, bool caseSensitive,
                             std::function<void(int replacements)> completion) override;
    void replaceAll(const QString &query, const QString &replacement, bool caseSensitive,
                    std::function<void(int replacements)> completion) override;
    // The completion runs once, on the GUI thread; never after this controller is gone.
    void flushPendingChanges(std::function<void()> completion) override;

private:
    using Completion = std::shared_ptr<std::function<void()>>;

    void replace(const QString &command, const QString &query, const QString &replacement,
                 bool caseSensitive, std::function<void(int replacements)> completion);
    // False when the page could not reach the native side.
    bool installChannel();
    // Reports a failure of the page itself; one found before the owner attached waits for it.
    void report(const QString &message);
    void deliverPendingError();
    void handOverTakenChange(const QVariant &result, const Completion &flush);
    void finishFlush(const Completion &flush);
    void pageGone(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

    std::unique_ptr<EditorBridge> m_bridge;
    QWebEngineProfile *m_profile = nullptr;
    EditorWebPage *m_page = nullptr;
    QPointer<RichEditorWebView> m_view;
    // The page's address, when its resources and channel are there to load it.
    std::optional<QUrl> m_pageUrl;
    // Cleared first on destruction, so no late script or find result reaches a caller that is
    // going away with this controller.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<QString> m_pendingError;
    // False while no page runs: before loading, without resources, after its process ended.
    bool m_pageRunning = false;
    QList<Completion> m_flushes;
};

} // namespace mossleaf
