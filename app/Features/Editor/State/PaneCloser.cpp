/*
 * Keeps a closing pane's last edits. `close` allocates a closer that deletes itself. `start`
 * registers a future and an unstored-edits query with SaveCoordinator under the pane's id, becomes
 * the page's delegate and asks it to flush. The page's answer or the clock's bound, whichever
 * comes first, triggers one write of the staged edit. Until then, reported document changes
 * replace that edit. When the write finishes, the closer records its result, unregisters, finishes
 * its promise and schedules its deletion, which detaches and destroys the page.
 */
#include "Features/Editor/State/PaneCloser.h"

#include "Features/Editor/Bridge/RichEditor.h"
#include "Features/Editor/State/SaveCoordinator.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(paneCloserLog, "com.mossleaf.app.editor")

} // namespace

void PaneCloser::close(Closing closing)
{
    (new PaneCloser(std::move(closing)))->start();
}

PaneCloser::PaneCloser(Closing closing) : m_closing(std::move(closing))
{
    // Started at once, so the future handed to the coordinator reads as running until `finish`.
    m_done.start();
}

PaneCloser::~PaneCloser()
{
    // The page is destroyed with the closing data after this body; clearing the delegate first
    // stops it calling back into a dying closer.
    m_closing.page->setDelegate(nullptr);
}

void PaneCloser::start()
{
    SaveCoordinator::shared().registerFlush(
        m_closing.paneInstanceID, [future = m_done.future()] { return future; },
        [closer = QPointer<PaneCloser>(this), result = m_result] {
            return closer ? closer->unstored() : *result;
        });
    m_closing.page->setDelegate(this);
    m_closing.page->flushPendingChanges([closer = QPointer<PaneCloser>(this)] {
        if (closer)
            closer->pageAnswered();
    });
    // The page may answer synchronously inside `flushPendingChanges`, in which case no timeout is
    // scheduled.
    if (m_pageAnswered)
        return;
    // Without an answer within the bound, the write proceeds with what is staged.
    m_closing.clock->callAfter(m_closing.pageAnswerBound, this, [this] {
        qCWarning(paneCloserLog) << "editor page did not answer before the pane closed";
        pageAnswered();
    });
}

std::optional<UnstoredEdits> PaneCloser::unstored() const
{
    // Once done, the write's own result is the answer; before that, any staged edit counts as
    // unstored with a closing-in-progress message.
    if (m_done.future().isFinished())
        return *m_result;
    if (!m_closing.open || !m_closing.staged)
        return std::nullopt;
    return UnstoredEdits{m_closing.paneInstanceID, m_closing.open->base.id, m_closing.staged->title,
                         QStringLiteral("창을 닫는 중이라 아직 저장하지 못했습니다.")};
}

QFuture<std::optional<UnstoredEdits>> PaneCloser::store(const PageDocument &document,
                                                        const StagedEdit &edit) const
{
    return ClosedPaneWrite{m_closing.notes, m_closing.revisions, m_closing.paneInstanceID, document,
                           edit}
        .submit();
}

void PaneCloser::pageAnswered()
{
    // Runs once, whether reached from the page's answer or from the timer.
    if (std::exchange(m_pageAnswered, true))
        return;
    QFuture<std::optional<UnstoredEdits>> write =
        m_closing.open && m_closing.staged
            ? store(*m_closing.open, *m_closing.staged)
            : QtFuture::makeReadyFuture(std::optional<UnstoredEdits>());
    // A watcher, not a continuation, so nothing is left queued when the application quits.
    auto *stored = new QFutureWatcher<std::optional<UnstoredEdits>>(this);
    connect(stored, &QFutureWatcherBase::finished, this, [this, stored] {
        // A write without a result is still known to the coordinator, which reports it.
        if (stored->future().resultCount() > 0)
            *m_result = stored->result();
        SaveCoordinator::shared().unregisterFlush(m_closing.paneInstanceID);
        m_done.finish();
        deleteLater();
    });
    stored->setFuture(write);
}

void PaneCloser::editorBridgeDidChangeDocument(EditorBridge *, const EditorDocument &document,
                                               const QString &plainText)
{
    // Once answered, the write has begun and later changes are dropped; a page not showing the
    // open note, such as a diagram, must not overwrite it.
    if (m_pageAnswered || !m_closing.open || !m_closing.pageShowsOpenNote)
        return;
    // The page reports only the document and plain text, so the title comes from the staged edit,
    // or else from the open note.
    const QString title = m_closing.staged ? m_closing.staged->title : m_closing.open->title;
    m_closing.staged = StagedEdit{title, document, QByteArray(), plainText};
}

void PaneCloser::editorBridgeDidChangeReplacedDocument(EditorBridge *, quint64 loadNumber,
                                                       const EditorDocument &document,
                                                       const QString &plainText)
{
    const auto replaced = m_closing.replaced.constFind(loadNumber);
    // Earlier documents are written immediately as separate writes whose futures are not awaited;
    // unknown load numbers are ignored.
    if (replaced != m_closing.replaced.cend())
        store(*replaced, StagedEdit{replaced->title, document, QByteArray(), plainText});
}

// The remaining reports have no pane left to act on.
void PaneCloser::editorBridgeDidBecomeReady(EditorBridge *) {}

void PaneCloser::editorBridgeDidChangeHeadings(EditorBridge *, const QList<HeadingOutlineItem> &) {}

void PaneCloser::editorBridgeDidChangeSelection(EditorBridge *, const EditorSelectionState &) {}

void PaneCloser::editorBridgeOpenExternalLink(EditorBridge *, const QUrl &) {}

void PaneCloser::editorBridgeSaveAttachment(EditorBridge *, const SaveAttachmentPayload &) {}

void PaneCloser::editorBridgeOpenAttachment(EditorBridge *, const OpenAttachmentPayload &) {}

void PaneCloser::editorBridgeDidReportError(EditorBridge *, const QString &message)
{
    qCWarning(paneCloserLog) << "editor page of a closing pane:" << message;
}

} // namespace mossleaf
