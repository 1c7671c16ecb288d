#pragma once

#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Export/BodyHTMLRenderer.h"

#include <QPromise>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

namespace mossleaf {

class RichEditorController;

// Renders a document through a hidden, read-only instance of the editor page and reads the
// rendered markup back. A page that never reports ready, fails to load, loses its process,
// reports an error or gives no text fails the render; so does the time limit, counted from the
// call and again from the moment the page takes the document. Page messages and script results
// travel apart, so the read-out counts only once a marker posted after it has come through the
// channel: an error the page reported while loading the document has arrived by then.
class DocumentHTMLRenderer : public BodyHTMLRenderer, public EditorBridgeDelegate
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{30000};

    explicit DocumentHTMLRenderer(std::chrono::milliseconds timeLimit = defaultTimeLimit,
                                  QObject *parent = nullptr);
    // Over a given hidden editor, which starts loading the editor page when it is made.
    DocumentHTMLRenderer(std::unique_ptr<RichEditorController> controller,
                         std::chrono::milliseconds timeLimit, QObject *parent = nullptr);
    ~DocumentHTMLRenderer() override;

    QFuture<QString> renderBodyHTML(const EditorDocument &document, bool isDark) override;

    void editorBridgeDidBecomeReady(EditorBridge *bridge) override;
    void editorBridgeDidChangeDocument(EditorBridge *, const EditorDocument &,
                                       const QString &) override
    {
    }
    void editorBridgeDidChangeHeadings(EditorBridge *, const QList<HeadingOutlineItem> &) override
    {
    }
    void editorBridgeDidChangeSelection(EditorBridge *, const EditorSelectionState &) override {}
    void editorBridgeOpenExternalLink(EditorBridge *, const QUrl &) override {}
    void editorBridgeSaveAttachment(EditorBridge *, const SaveAttachmentPayload &) override {}
    void editorBridgeOpenAttachment(EditorBridge *, const OpenAttachmentPayload &) override {}
    void editorBridgeDidReportError(EditorBridge *bridge, const QString &message) override;

private:
    void render();
    void sendNextScript();
    void finishRendering();
    void succeed(const QString &html);
    void fail(const QString &reason);

    std::unique_ptr<RichEditorController> m_controller;
    std::chrono::milliseconds m_timeLimit;
    QTimer m_deadline;
    QPromise<QString> m_promise;
    bool m_isCalled = false;
    // The scripts that load the document into the page, once encoded; sent one by one.
    std::optional<QStringList> m_loadScripts;
    bool m_isDark = false;
    bool m_isReady = false;
    bool m_isRendering = false;
    std::optional<QVariant> m_readOut;
    bool m_markerArrived = false;
    bool m_isFinished = false;
    std::optional<QString> m_pageError;
};

} // namespace mossleaf
