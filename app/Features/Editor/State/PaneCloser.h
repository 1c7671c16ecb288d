#pragma once

#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/State/ClosedPaneWrite.h"
#include "Features/Editor/State/EditorClock.h"
#include "Features/Editor/State/PageDocument.h"
#include "Features/Editor/State/StagedEdit.h"

#include <QHash>
#include <QObject>
#include <QPromise>
#include <chrono>
#include <memory>
#include <optional>

namespace mossleaf {

class RichEditor;

// Outlives an editor pane that is being destroyed, to keep its last edits: it takes over the
// pane's editor page, asks it for the change it has not reported yet, as every flush does,
// stores what the pane and the page held through the closed-pane write, and then lets the page
// go. SaveCoordinator::flushAll waits for it under the pane's id.
class PaneCloser : public QObject, public EditorBridgeDelegate
{
    Q_OBJECT

public:
    struct Closing
    {
        NoteUseCase notes;
        NoteRevisionUseCase revisions;
        QUuid paneInstanceID;
        std::unique_ptr<RichEditor> page;
        // Documents the page showed before, which it may still report changes of.
        QHash<quint64, PageDocument> replaced;
        // The note open in the pane, with its unstored edits.
        std::optional<PageDocument> open;
        std::optional<StagedEdit> staged;
        // Whether the page shows the open note's document (not so for a diagram), and its
        // load number.
        bool pageShowsOpenNote = false;
        quint64 shownLoad = 0;
        std::shared_ptr<EditorClock> clock;
        std::chrono::milliseconds pageAnswerBound;
    };

    // Starts the close; the closer deletes itself, with the page, once it is done.
    static void close(Closing closing);

    ~PaneCloser() override;

    void editorBridgeDidBecomeReady(EditorBridge *bridge) override;
    void editorBridgeDidChangeDocument(EditorBridge *bridge, const EditorDocument &document,
                                       const QString &plainText) override;
    void editorBridgeDidChangeReplacedDocument(EditorBridge *bridge, quint64 loadNumber,
                                               const EditorDocument &document,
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

private:
    explicit PaneCloser(Closing closing);

    void start();
    // Stores one document's edits through the closed-pane write.
    QFuture<std::optional<UnstoredEdits>> store(const PageDocument &document,
                                                const StagedEdit &edit) const;
    void pageAnswered();
    std::optional<UnstoredEdits> unstored() const;

    Closing m_closing;
    QPromise<void> m_done;
    bool m_pageAnswered = false;
    // What the write left unstored; outlives the closer for the flush that asks after it.
    std::shared_ptr<std::optional<UnstoredEdits>> m_result =
        std::make_shared<std::optional<UnstoredEdits>>();
};

} // namespace mossleaf
