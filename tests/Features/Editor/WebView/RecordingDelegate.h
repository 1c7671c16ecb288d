#pragma once

#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/Bridge/EditorSelectionState.h"
#include "Features/Editor/Bridge/HeadingOutlineItem.h"
#include "Features/Editor/Bridge/OpenAttachmentPayload.h"
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace mossleaf {

// Keeps every delegate call in arrival order.
class RecordingDelegate : public EditorBridgeDelegate
{
public:
    enum class Kind {
        ready,
        document,
        headings,
        selection,
        externalLink,
        saveAttachment,
        openAttachment,
        error
    };

    struct Event
    {
        Kind kind;
        std::optional<EditorDocument> document;
        QString text;
        QList<HeadingOutlineItem> headings;
        std::optional<EditorSelectionState> selection;
        QUrl url;
        std::optional<SaveAttachmentPayload> saved;
        std::optional<OpenAttachmentPayload> opened;
    };

    void editorBridgeDidBecomeReady(EditorBridge *bridge) override;
    void editorBridgeDidChangeDocument(EditorBridge *bridge, const EditorDocument &document,
                                       const QString &plainText) override;
    void editorBridgeDidChangeHeadings(EditorBridge *bridge,
                                       const QList<HeadingOutlineItem> &headings) override;
    void editorBridgeDidChangeSelection(EditorBridge *bridge,
                                        const EditorSelectionState &selection) override;
    void editorBridgeOpenExternalLink(EditorBridge *bridge, const QUrl &url) override;
    void editorBridgeSaveAttachment(EditorBridge *bridge,
                                    const SaveAttachmentPayload &attachment) override;
    void editorBridgeOpenAttachment(EditorBridge *bridge,
                                    const OpenAttachmentPayload &attachment) override;
    void editorBridgeDidReportError(EditorBridge *bridge, const QString &message) override;

    QList<Event> events;
    EditorBridge *lastBridge = nullptr;

    int count(Kind kind) const;
    // The latest event of a kind, if any.
    const Event *last(Kind kind) const;
    // Runs the event loop until an event of the kind arrives after `after` events, or the
    // timeout passes.
    const Event *waitFor(Kind kind, qsizetype after = 0, int timeoutMs = 10000);
    // Runs the event loop until the predicate holds for a new event of the kind.
    const Event *waitFor(Kind kind, const std::function<bool(const Event &)> &predicate,
                         qsizetype after = 0, int timeoutMs = 10000);
};

} // namespace mossleaf
