#pragma once

#include <QList>
#include <QtGlobal>

class QString;
class QUrl;

namespace mossleaf {

class EditorBridge;
struct EditorDocument;
struct EditorSelectionState;
struct HeadingOutlineItem;
struct OpenAttachmentPayload;
struct SaveAttachmentPayload;

// The owner of an editor page (an editor pane's state or the export renderer) receives every
// page message through this interface, one call per message, on the GUI thread. The bridge does
// not own its delegate: an owner detaches itself (setDelegate(nullptr)) before it goes away
// unless it also owns the bridge.
class EditorBridgeDelegate
{
public:
    virtual ~EditorBridgeDelegate() = default;

    virtual void editorBridgeDidBecomeReady(EditorBridge *bridge) = 0;
    virtual void editorBridgeDidChangeDocument(EditorBridge *bridge, const EditorDocument &document,
                                               const QString &plainText) = 0;
    // A change of a document the page showed before the one it shows now, made just before it
    // was replaced; loadNumber is what loading that document returned. Only an owner that
    // replaces the document it shows has a use for it.
    virtual void editorBridgeDidChangeReplacedDocument(EditorBridge *bridge, quint64 loadNumber,
                                                       const EditorDocument &document,
                                                       const QString &plainText)
    {
        Q_UNUSED(bridge);
        Q_UNUSED(loadNumber);
        Q_UNUSED(document);
        Q_UNUSED(plainText);
    }
    virtual void editorBridgeDidChangeHeadings(EditorBridge *bridge,
                                               const QList<HeadingOutlineItem> &headings) = 0;
    virtual void editorBridgeDidChangeSelection(EditorBridge *bridge,
                                                const EditorSelectionState &selection) = 0;
    // Only http, https and mailto links arrive here; the bridge rejects every other scheme.
    virtual void editorBridgeOpenExternalLink(EditorBridge *bridge, const QUrl &url) = 0;
    virtual void editorBridgeSaveAttachment(EditorBridge *bridge,
                                            const SaveAttachmentPayload &attachment) = 0;
    virtual void editorBridgeOpenAttachment(EditorBridge *bridge,
                                            const OpenAttachmentPayload &attachment) = 0;
    // The page's own failures and the bridge's fixed texts for messages it could not read.
    virtual void editorBridgeDidReportError(EditorBridge *bridge, const QString &message) = 0;
    // The page's process ended: the page shows nothing and takes no call until it posts ready
    // again. Its failure is also reported as an error.
    virtual void editorBridgeDidEndPage(EditorBridge *bridge) { Q_UNUSED(bridge); }
};

} // namespace mossleaf
