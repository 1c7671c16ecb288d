/*
 * Drives one editor pane: it holds the open note, the edit the page staged on top of it, and the
 * state the views read, and emits changed when any of it moves. The page reports through the
 * editorBridge callbacks; a document change is staged, the autosave pause calls storeStaged,
 * persist runs the store through the note's save chain on the storage executor, and finishSave
 * takes the result back. Generation counters tie work to its moment: m_loadGeneration drops stale
 * loads, while the staged, submitted and preserved generations tell whether the newest edit is
 * unsaved, being saved or kept as a revision. Documents the page showed before a switch are kept
 * by load number, so their late changes still reach storage through ClosedPaneWrite.
 */
#include "Features/Editor/State/EditorViewModel.h"

#include "Features/Editor/Bridge/RichEditor.h"
#include "Features/Editor/State/AutosaveService.h"
#include "Features/Editor/State/ClosedPaneWrite.h"
#include "Features/Editor/State/NoteSaveChain.h"
#include "Features/Editor/State/PaneCloser.h"
#include "Features/Editor/State/SaveCoordinator.h"
#include "Foundation/Graphemes.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QPointer>
#include <QPromise>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(editorLog, "com.mossleaf.app.editor")

QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

QString recreatedMessage()
{
    return QStringLiteral("메모가 다른 곳에서 삭제되어, 편집한 내용을 새 메모로 저장했습니다.");
}

QString unstoredMessage()
{
    return QStringLiteral("편집한 내용을 아직 저장하지 못했습니다.");
}

} // namespace

// m_lastSave starts as a finished future, so storeStaged never waits before the first save.
EditorViewModel::EditorViewModel(NoteUseCase noteUseCase, TagUseCase tagUseCase,
                                 NoteRevisionUseCase revisionUseCase,
                                 std::unique_ptr<RichEditor> richEditor,
                                 AttachmentStorage attachmentStorage, QObject *parent)
    : QObject(parent), m_richEditor(std::move(richEditor)), m_noteUseCase(std::move(noteUseCase)),
      m_revisionUseCase(revisionUseCase), m_attachments(std::move(attachmentStorage)),
      m_clock(EditorClock::system()), m_find(*m_richEditor), m_tags(std::move(tagUseCase)),
      m_history(std::move(revisionUseCase), m_clock),
      m_urlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_saveChain(std::make_shared<NoteSaveChain>()), m_lastSave(done())
{
    // Until a note is applied, the chain expects the current time; applyPrepared replaces it with
    // the note's stored update time.
    m_saveChain->setExpectedUpdatedAt(now());
    // From here on, page messages arrive at the editorBridge methods below; the destructor
    // detaches them again.
    m_richEditor->setDelegate(this);
    connect(&m_find, &PaneFindReplace::changed, this, &EditorViewModel::changed);
    connect(&m_tags, &PaneTags::changed, this, &EditorViewModel::changed);
    connect(&m_tags, &PaneTags::tagsChanged, this, &EditorViewModel::tagsChanged);
    connect(&m_history, &PaneRevisionHistory::changed, this, &EditorViewModel::changed);
    // The tag, history and attachment helpers report failures through the pane's own error state.
    const auto failed = [this](const QString &message, std::exception_ptr cause) {
        showError(message, std::move(cause));
    };
    connect(&m_tags, &PaneTags::failed, this, failed);
    connect(&m_history, &PaneRevisionHistory::failed, this, failed);
    connect(&m_attachments, &PaneAttachments::failed, this, failed);
    connect(&m_attachments, &PaneAttachments::pdfPreviewRequested, this,
            [this](const QString &path) { assign(m_pdfPreviewURL, path); });
    connect(&m_attachments, &PaneAttachments::openRequested, this,
            [this](const QUrl &url) { m_urlOpener(url); });
    // The pause always ends in the pane's newest staged note, never in the copy handed over
    // when it started.
    m_autosave = std::make_unique<AutosaveService>(
        [pane = QPointer<EditorViewModel>(this)](const Note &) {
            // The QPointer matters because AutosaveService's destructor may still run a pending
            // save after the pane is gone; the call then does nothing.
            return pane ? pane->storeStaged() : done();
        },
        AutosaveService::defaultDebounceMilliseconds, m_clock);
}

EditorViewModel::~EditorViewModel()
{
    // Cancelled first so the autosave's destructor schedules nothing; the staged edit goes to
    // PaneCloser instead.
    m_autosave->cancel();
    // Unregistered before teardown, so the coordinator never flushes a pane that is being
    // destroyed.
    SaveCoordinator::shared().unregisterFlush(m_paneInstanceID);
    m_richEditor->setDelegate(nullptr);
    // Edits a flush already kept as a revision are not kept a second time.
    const bool preserved = m_preservedGeneration == m_stagedGeneration;
    PaneCloser::close({m_noteUseCase, m_revisionUseCase, m_paneInstanceID, std::move(m_richEditor),
                       std::move(m_replacedDocuments),
                       m_note ? std::optional(openDocument()) : std::nullopt,
                       preserved ? std::nullopt : m_staged, m_pageShowsOpenNote, m_shownLoad,
                       m_clock, pageAnswerBound});
}

void EditorViewModel::setClock(std::shared_ptr<EditorClock> clock)
{
    m_clock = std::move(clock);
    m_history.setClock(m_clock);
    m_autosave->setClock(m_clock);
}

void EditorViewModel::setUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

template <typename Field, typename Value> void EditorViewModel::assign(Field &field, Value &&value)
{
    // Emits changed only on a real change: setting the same title twice emits once.
    if (field == value)
        return;
    field = std::forward<Value>(value);
    Q_EMIT changed();
}

Date EditorViewModel::now() const
{
    return m_clock->now();
}

void EditorViewModel::setTitle(const QString &title)
{
    assign(m_title, title);
}

void EditorViewModel::setErrorMessage(const std::optional<QString> &message)
{
    // The cause goes with the message, so clearing the message also forgets why it was shown.
    if (!message)
        m_errorCause = nullptr;
    assign(m_errorMessage, message);
    // After a page failure during recovery, the reload waits for the user to dismiss the error;
    // clearing the error starts the reload.
    if (!message && m_pageRecovery == PageRecovery::waitingForAlert) {
        m_pageRecovery = PageRecovery::reloading;
        m_richEditor->reload();
    }
}

std::optional<AppError::Kind> EditorViewModel::errorKind() const
{
    return StorageExecutor::appErrorKind(m_errorCause);
}

void EditorViewModel::setShowingOutline(bool showing)
{
    assign(m_isShowingOutline, showing);
}

void EditorViewModel::setPdfPreviewURL(const std::optional<QString> &path)
{
    assign(m_pdfPreviewURL, path);
}

std::optional<Note> EditorViewModel::note() const
{
    if (!m_note || !m_staged)
        return m_note;
    // The staged edit is shown applied to the note; if applying it throws, the note as stored is
    // returned.
    try {
        return m_staged->appliedTo(*m_note);
    } catch (const std::exception &) {
        return m_note;
    }
}

Date EditorViewModel::baseUpdatedAt() const
{
    return m_saveChain->expectedUpdatedAt();
}

std::optional<UnstoredEdits> EditorViewModel::unstoredEdits() const
{
    // Nothing is reported when nothing is staged, or when the staged edits are already kept as a
    // revision.
    if (!m_note || !m_staged || m_preservedGeneration == m_stagedGeneration)
        return std::nullopt;
    return UnstoredEdits{m_paneInstanceID, m_note->id, m_staged->title,
                         m_errorMessage.value_or(unstoredMessage())};
}

void EditorViewModel::showError(const QString &message, std::exception_ptr cause)
{
    m_errorCause = std::move(cause);
    assign(m_errorMessage, message);
}

void EditorViewModel::showError(const std::exception &error)
{
    showError(StorageExecutor::messageFor(error));
}

// Loading and saving

QFuture<void> EditorViewModel::load(const std::optional<QUuid> &noteID)
{
    // Each load takes a new number; a later load makes this one stop at both checks below, after
    // the flush and after the fetch.
    const quint64 generation = ++m_loadGeneration;
    const auto current = [this, generation] { return generation == m_loadGeneration; };
    return leaveStaged(current)
        .then(this,
              [this, noteID, generation, current](bool left) {
                  if (!left || !current())
                      return done();
                  return fetchAndApply(noteID, generation);
              })
        .unwrap();
}

QFuture<bool> EditorViewModel::leaveStaged(std::function<bool()> stillWanted)
{
    return flushStaged()
        .then(this,
              [this, stillWanted = std::move(stillWanted)] {
                  // A newer load took over while the flush ran.
                  if (!stillWanted())
                      return QtFuture::makeReadyFuture(false);
                  // Edits that could not be stored for another reason than a conflict would be
                  // in no revision: the pane stays on them, so they are not replaced unstored.
                  if (editsFailedToStore())
                      return QtFuture::makeReadyFuture(false);
                  m_autosave->cancel();
                  return preserveRefusedEdits();
              })
        .unwrap();
}

// Repeats until the newest staged edit has been submitted, because the page can report more edits
// during each save.
QFuture<void> EditorViewModel::flushStaged()
{
    return saveNow()
        .then(this,
              [this] {
                  // The page may have reported more while the save ran.
                  if (m_note && m_staged && m_stagedGeneration != m_submittedGeneration)
                      return flushStaged();
                  return done();
              })
        .unwrap();
}

// The coordinator only needs to know when this is done, so whether the refused edits were kept is
// dropped.
QFuture<void> EditorViewModel::flushForCoordinator()
{
    return flushStaged()
        .then(this, [this] { return preserveRefusedEdits(); })
        .unwrap()
        .then([](bool) {});
}

bool EditorViewModel::editsFailedToStore() const
{
    // Meant for after a flush: a stored edit is cleared in finishSave and a refused one sets the
    // conflict flag, so a staged edit with no conflict means the store failed.
    return m_note && m_staged && !m_externalConflict;
}

QFuture<bool> EditorViewModel::preserveRefusedEdits()
{
    // Reports true when there is nothing to keep: no edit, no conflict, or this generation is
    // already kept.
    if (!m_note || !m_staged || !m_externalConflict || m_preservedGeneration == m_stagedGeneration)
        return QtFuture::makeReadyFuture(true);
    // The generation is taken now, so edits staged while the snapshot is written are not counted
    // as kept.
    const quint64 generation = m_stagedGeneration;
    return StorageExecutor::attempt(
               [revisions = m_revisionUseCase, base = *m_note, edit = *m_staged] {
                   revisions.createSnapshot(edit.appliedTo(base),
                                            NoteRevisionReason::beforeConflictResolution);
               })
        .then(this, [this, generation](const StorageOutcome<std::monostate> &outcome) {
            if (!outcome.succeeded()) {
                showFailure(outcome);
                return false;
            }
            m_preservedGeneration = generation;
            return true;
        });
}

QFuture<void> EditorViewModel::fetchAndApply(const std::optional<QUuid> &noteID,
                                             quint64 loadGeneration)
{
    // No identifier means an empty pane.
    if (!noteID) {
        retireOpenNote();
        clearPane();
        return done();
    }
    // The note is read and prepared on the storage executor, so decoding a long document stays off
    // the GUI thread.
    return StorageExecutor::attempt([notes = m_noteUseCase, id = *noteID] {
               const std::optional<Note> note = notes.note(id);
               return note ? std::optional(PreparedNote::prepare(*note)) : std::nullopt;
           })
        .then(this,
              [this, loadGeneration](const StorageOutcome<std::optional<PreparedNote>> &outcome) {
                  // A newer load has started, so this result is dropped.
                  if (loadGeneration != m_loadGeneration)
                      return done();
                  // The open note stays open and registered, so its edits are still flushed.
                  if (!outcome.succeeded()) {
                      showFailure(outcome);
                      return done();
                  }
                  retireOpenNote();
                  // The note no longer exists in storage.
                  if (!*outcome.value) {
                      clearPane();
                      return done();
                  }
                  const PreparedNote &prepared = **outcome.value;
                  // Per-note state is reset and the history and tags are pointed at the new note
                  // before it is applied; the flush is registered last, once there is a note to
                  // flush.
                  resetPerNoteState();
                  m_history.noteOpened(prepared.note.id);
                  // Tag edits made as soon as the note shows go to this note.
                  const QFuture<void> tagsLoaded = m_tags.load(prepared.note.id);
                  applyPrepared(prepared);
                  registerFlush();
                  return tagsLoaded;
              })
        .unwrap();
}

void EditorViewModel::retireOpenNote()
{
    // The page may have reported an edit of the open note after the last flush; nobody will
    // show it again, so it is stored on its own.
    if (m_stagedGeneration != m_submittedGeneration)
        storeLeftBehindEdits();
    // Only a document the page actually shows is kept under its load number, so a later change
    // from that page still finds its note.
    if (m_note && m_pageShowsOpenNote)
        m_replacedDocuments.insert(m_shownLoad, openDocument());
    m_pageShowsOpenNote = false;
    // A fresh chain lets saves still running for the old note see, when they finish, that it is no
    // longer shown.
    m_saveChain = std::make_shared<NoteSaveChain>();
}

PageDocument EditorViewModel::openDocument() const
{
    return {*m_note, stagedTitle(), m_saveChain};
}

void EditorViewModel::storeLeftBehindEdits()
{
    if (!m_note || !m_staged)
        return;
    ClosedPaneWrite{m_noteUseCase, m_revisionUseCase, m_paneInstanceID, openDocument(), *m_staged}
        .submit();
}

void EditorViewModel::showInPage(const EditorDocument &document, bool isOpenNote)
{
    // The load number the page returns keys m_replacedDocuments and tells takePageChanges which
    // documents came before its question.
    m_shownLoad = m_richEditor->load(document);
    m_pageShowsOpenNote = isOpenNote;
}

void EditorViewModel::clearPane()
{
    SaveCoordinator::shared().unregisterFlush(m_paneInstanceID);
    resetPerNoteState();
    m_history.noteOpened(std::nullopt);
    m_tags.load(std::nullopt);
    m_note.reset();
    setStaged(std::nullopt);
    // The staged and submitted generations are made equal, so nothing counts as waiting to be
    // stored.
    ++m_stagedGeneration;
    m_submittedGeneration = m_stagedGeneration;
    m_pendingLoad.reset();
    m_lastDocument.reset();
    m_lastPlainText.clear();
    assign(m_title, QString());
    assign(m_svgText, QString());
    // The page shows a blank document marked as not the open note, so typing there is never
    // staged.
    if (m_isEditorReady)
        showInPage(EditorDocument::fromPlainText(QString()), false);
}

void EditorViewModel::resetPerNoteState()
{
    assign(m_externalConflict, false);
    m_find.reset();
    assign(m_pdfPreviewURL, std::nullopt);
    assign(m_headingOutline, QList<HeadingOutlineItem>());
}

// Shows a note as stored without staging anything: opening or restoring a note never writes it.
void EditorViewModel::applyPrepared(const PreparedNote &prepared)
{
    const Note &note = prepared.note;
    m_note = note;
    // Set so that the page echoing this document back is not taken for an edit.
    m_showsAppliedNote = true;
    setStaged(std::nullopt);
    ++m_stagedGeneration;
    m_submittedGeneration = m_stagedGeneration;
    m_saveChain->setExpectedUpdatedAt(note.updatedAt);
    // A body that failed to decode is handed to the chain to keep as stored rather than be written
    // over.
    m_saveChain->setBodyToPreserve(prepared.bodyDecoded ? std::nullopt : std::optional(note));
    assign(m_title, note.title);
    m_lastPlainText = note.plainText;
    // A diagram is edited through its SVG text; the page gets a blank document that does not count
    // as the open note.
    if (note.kind == NoteKind::diagram) {
        m_lastDocument.reset();
        m_pendingLoad.reset();
        assign(m_svgText, prepared.svgText);
        if (m_isEditorReady)
            showInPage(EditorDocument::fromPlainText(QString()), false);
        return;
    }
    assign(m_svgText, QString());
    m_lastDocument = prepared.document;
    if (m_isEditorReady) {
        m_pendingLoad.reset();
        showInPage(*m_lastDocument, true);
    } else {
        // The page is not ready yet; editorBridgeDidBecomeReady shows m_lastDocument once it is.
        m_pendingLoad = note;
    }
}

void EditorViewModel::registerFlush()
{
    const QPointer<EditorViewModel> pane(this);
    // Both callbacks go through a QPointer, so if the coordinator calls them after the pane is
    // gone it gets a finished future and no edits.
    SaveCoordinator::shared().registerFlush(
        m_paneInstanceID, [pane] { return pane ? pane->flushForCoordinator() : done(); },
        [pane] { return pane ? pane->unstoredEdits() : std::nullopt; });
}

QFuture<void> EditorViewModel::saveNow()
{
    // The page reports an edit a moment after it happens; a save asked for now includes it.
    return takePageChanges([this] { return storeStaged(); });
}

QFuture<void> EditorViewModel::takePageChanges(std::function<QFuture<void>()> next)
{
    // The promise finishes on whichever comes first, the page's answer or the pageAnswerBound
    // timeout; the answered flag lets only the first of them finish it.
    auto taken = std::make_shared<QPromise<void>>();
    QFuture<void> future = taken->future();
    taken->start();
    auto answered = std::make_shared<bool>(false);
    const auto finish = [taken, answered] {
        if (!std::exchange(*answered, true))
            taken->finish();
    };
    m_richEditor->flushPendingChanges(
        [pane = QPointer<EditorViewModel>(this), askedAt = m_shownLoad, finish] {
            // Every change of a document replaced before this question has arrived by now.
            if (pane)
                pane->m_replacedDocuments.removeIf(
                    [askedAt](const auto &entry) { return entry.key() < askedAt; });
            finish();
        });
    // The page may answer at once, inside flushPendingChanges; the next step then runs without
    // waiting.
    if (future.isFinished())
        return next();
    m_clock->callAfter(pageAnswerBound, this, [answered, finish] {
        // The timeout still finishes the promise, so a page that never answers delays the next
        // step by pageAnswerBound at most.
        if (!*answered)
            qCWarning(editorLog) << "editor page did not hand over its last edit in time";
        finish();
    });
    return future.then(this, std::move(next)).unwrap();
}

QFuture<void> EditorViewModel::storeStaged()
{
    if (!m_note || !m_staged)
        return done();
    // The save already running stores the newest edit; wait for it instead of writing twice.
    if (m_stagedGeneration == m_submittedGeneration && !m_lastSave.isFinished())
        return m_lastSave;
    return persist();
}

QFuture<void> EditorViewModel::reloadFromStore()
{
    if (!m_note)
        return done();
    return load(m_note->id);
}

QFuture<void> EditorViewModel::persist()
{
    if (!m_note || !m_staged)
        return done();
    // A save starting here makes the waiting autosave pointless.
    m_autosave->cancel();
    const quint64 generation = m_stagedGeneration;
    m_submittedGeneration = generation;
    // The counter emits changed only when it goes from 0 to 1 here, and from 1 to 0 in endSave.
    if (++m_savesInFlight == 1)
        Q_EMIT changed();
    // The storage thread runs saves in the order they were made, and each one expects the
    // update time the one before it wrote.
    m_lastSave = StorageExecutor::attempt([notes = m_noteUseCase, revisions = m_revisionUseCase,
                                           chain = m_saveChain, base = *m_note, edit = *m_staged] {
                     return chain->store(notes, revisions, base, edit, false);
                 })
                     .then(this,
                           [this, generation, chain = m_saveChain](
                               const StorageOutcome<NoteSaveChain::Result> &outcome) {
                               // A failed store leaves the staged edit in place, which
                               // editsFailedToStore then reports.
                               if (!outcome.succeeded()) {
                                   showFailure(outcome);
                                   endSave();
                                   return done();
                               }
                               return finishSave(generation, chain, *outcome.value);
                           })
                     .unwrap();
    return m_lastSave;
}

QFuture<void> EditorViewModel::finishSave(quint64 generation,
                                          const std::shared_ptr<NoteSaveChain> &chain,
                                          const NoteSaveChain::Result &result)
{
    // A save of a note or version the pane has left changes nothing in what it shows now.
    const bool stillShown = chain == m_saveChain;
    // A refused store marks a conflict only for the note still shown; the staged edit stays for
    // preserveRefusedEdits.
    if (result.outcome == NoteSaveChain::Outcome::refused) {
        if (stillShown)
            assign(m_externalConflict, true);
        endSave();
        return done();
    }
    if (result.outcome == NoteSaveChain::Outcome::recreated)
        showError(recreatedMessage());
    // Listeners hear of the stored note even when the pane has left it.
    Q_EMIT noteUpdated(result.note);
    if (!stillShown) {
        endSave();
        return done();
    }
    // Runs before m_note is replaced, so adoptRecreatedNote still sees the deleted note's
    // identifier.
    if (result.outcome == NoteSaveChain::Outcome::recreated)
        adoptRecreatedNote(result.note);
    m_note = result.note;
    // Edits staged while this save ran are still to be stored.
    if (generation == m_stagedGeneration)
        setStaged(std::nullopt);
    assign(m_externalConflict, false);
    // The save counts as in flight until the periodic revision check has run.
    return m_history.takePeriodicSnapshotIfNeeded(result.note).then(this, [this] { endSave(); });
}

// The open note was deleted elsewhere and its edits became a new note, which the pane now shows
// and stores into.
void EditorViewModel::adoptRecreatedNote(const Note &note)
{
    m_history.noteOpened(note.id);
    m_tags.load(note.id);
    for (PageDocument &document : m_replacedDocuments) {
        // Replaced documents of the deleted note store into the new note from now on.
        if (document.base.id == m_note->id)
            document.base = note;
    }
}

void EditorViewModel::endSave()
{
    if (--m_savesInFlight == 0)
        Q_EMIT changed();
}

void EditorViewModel::setStaged(std::optional<StagedEdit> edit)
{
    const bool wasUnsaved = m_staged.has_value();
    m_staged = std::move(edit);
    if (m_staged.has_value() != wasUnsaved)
        Q_EMIT changed();
}

void EditorViewModel::stage(StagedEdit edit)
{
    // From here the page's content differs from what was applied, so the echo check in
    // editorBridgeDidChangeDocument no longer skips changes.
    m_showsAppliedNote = false;
    ++m_stagedGeneration;
    setStaged(std::move(edit));
    // Needs an open note; every caller checks m_note before staging.
    m_autosave->schedule(*m_note);
}

QString EditorViewModel::stagedTitle() const
{
    // Requires an open note.
    return m_staged ? m_staged->title : m_note->title;
}

void EditorViewModel::commitTitle()
{
    if (!m_note || m_title == stagedTitle())
        return;
    // Renaming a diagram stages the title with the current SVG bytes and no document.
    if (m_note->kind == NoteKind::diagram) {
        stage({m_title, std::nullopt, m_svgText.toUtf8(), QString()});
        return;
    }
    // A text note whose document has been neither reported nor applied cannot stage a title alone.
    if (!m_lastDocument)
        return;
    stage({m_title, m_lastDocument, QByteArray(), m_lastPlainText});
}

void EditorViewModel::updateSVGText(const QString &svgText)
{
    // A text note's body is document JSON; SVG bytes written there would destroy it.
    if (!m_note || m_note->kind != NoteKind::diagram)
        return;
    // Nothing is staged when neither the SVG nor the title differs from what is staged or stored.
    if (svgText == m_svgText && m_title == stagedTitle())
        return;
    assign(m_svgText, svgText);
    stage({m_title, std::nullopt, svgText.toUtf8(), QString()});
}

// Commands, zoom and status figures

void EditorViewModel::applyCommand(const QString &name, const std::optional<QVariantMap> &args)
{
    m_richEditor->applyCommand(name, args);
}

void EditorViewModel::scrollToHeading(qint64 pos)
{
    applyCommand(QStringLiteral("scrollToHeading"), QVariantMap{{QStringLiteral("pos"), pos}});
}

void EditorViewModel::zoomIn()
{
    // Clamped, so repeated zooming stops at the limit and then emits nothing more.
    assign(m_zoomPercent, std::min(m_zoomPercent + zoomStepPercent, maximumZoomPercent));
    m_richEditor->setPageZoom(zoomLevel());
}

void EditorViewModel::zoomOut()
{
    assign(m_zoomPercent, std::max(m_zoomPercent - zoomStepPercent, minimumZoomPercent));
    m_richEditor->setPageZoom(zoomLevel());
}

void EditorViewModel::resetZoom()
{
    assign(m_zoomPercent, defaultZoomPercent);
    m_richEditor->setPageZoom(zoomLevel());
}

void EditorViewModel::setDisplayMode(PaneDisplayMode mode)
{
    assign(m_displayMode, mode);
    // Before the page is ready, editorBridgeDidBecomeReady applies the mode instead.
    if (m_isEditorReady)
        m_richEditor->setEditable(mode == PaneDisplayMode::edit);
}

void EditorViewModel::applyColorScheme(bool isDark)
{
    // Kept so that a reloaded page can be given the scheme again.
    m_isDark = isDark;
    if (m_isEditorReady)
        m_richEditor->setTheme(isDark);
}

qsizetype EditorViewModel::characterCount() const
{
    // Counts user-perceived characters, so a combined emoji counts once.
    return Graphemes::count(m_lastPlainText);
}

qsizetype EditorViewModel::wordCount() const
{
    return countWords(m_lastPlainText);
}

QString EditorViewModel::lineEndingLabel() const
{
    // One CRLF anywhere in the text makes the label CRLF.
    return m_lastPlainText.contains(QStringLiteral("\r\n")) ? QStringLiteral("CRLF")
                                                            : QStringLiteral("LF");
}

qsizetype EditorViewModel::countWords(const QString &text)
{
    qsizetype words = 0;
    bool inWord = false;
    // A word starts at each non-space character that follows a space or the start; "  a b\n c "
    // counts 3.
    for (const QChar character : text) {
        const bool separator = character.isSpace();
        if (!separator && !inWord)
            ++words;
        inWord = !separator;
    }
    return words;
}

// Revisions and the AI assistant's hooks

QFuture<bool> EditorViewModel::snapshotStaged(NoteRevisionReason reason, bool movesSnapshotTime)
{
    if (!m_note)
        return QtFuture::makeReadyFuture(false);
    // The revision holds what the user sees, including an edit the page has not reported yet.
    return takePageChanges(done)
        .then(this, [this, reason,
                     movesSnapshotTime] { return snapshotTaken(reason, movesSnapshotTime); })
        .unwrap();
}

QFuture<bool> EditorViewModel::snapshotTaken(NoteRevisionReason reason, bool movesSnapshotTime)
{
    if (!m_note)
        return QtFuture::makeReadyFuture(false);
    // The note and edit are captured before storing, so the revision holds what the pane showed
    // even though the save replaces m_note.
    const Note base = *m_note;
    const std::optional<StagedEdit> edit = m_staged;
    return storeStaged()
        .then(this,
              [this, base, edit, reason, movesSnapshotTime] {
                  return m_history.snapshot(base, edit, reason, movesSnapshotTime)
                      .then(this,
                            [this](bool taken) {
                                // The history list is reloaded only when a revision was written.
                                if (!taken)
                                    return QtFuture::makeReadyFuture(false);
                                return m_history.load().then([] { return true; });
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<void> EditorViewModel::saveVersion()
{
    // A manual version moves the snapshot time; the AI snapshot below does not.
    return snapshotStaged(NoteRevisionReason::manualSnapshot, true).then([](bool) {});
}

QFuture<bool> EditorViewModel::snapshotBeforeAIApply()
{
    return snapshotStaged(NoteRevisionReason::beforeLLMReplace, false);
}

QFuture<void> EditorViewModel::restoreRevision(const NoteRevision &revision)
{
    const QUuid revisionID = revision.id;
    // Pending edits go into storage first, so the restore keeps them in its beforeRestore
    // revision, and no later autosave writes them over the restored text.
    return leaveStaged([] { return true; })
        .then(this,
              [this, revisionID](bool left) {
                  // Edits that could be neither stored nor kept block the restore.
                  if (!left)
                      return done();
                  return m_history.restore(revisionID)
                      .then(this,
                            [this](const StorageOutcome<PreparedNote> &outcome) {
                                return applyRestored(outcome);
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<void> EditorViewModel::applyRestored(const StorageOutcome<PreparedNote> &outcome)
{
    if (!outcome.succeeded()) {
        showFailure(outcome);
        return done();
    }
    const PreparedNote &prepared = *outcome.value;
    // The pane shows the restored note only if it is still the open one; otherwise it only
    // announces it through noteUpdated.
    if (m_note && m_note->id == prepared.note.id) {
        retireOpenNote();
        applyPrepared(prepared);
        assign(m_externalConflict, false);
    }
    Q_EMIT noteUpdated(prepared.note);
    return m_history.load();
}

QFuture<bool> EditorViewModel::createNote(const QString &title, const QString &text)
{
    const std::optional<QUuid> openID = m_note ? std::optional(m_note->id) : std::nullopt;
    // Runs entirely on the storage executor: the new note is created, then saved with the given
    // title and with the text as both its document and its plain text.
    return StorageExecutor::attempt([notes = m_noteUseCase, openID, title, text] {
               // The open note's folder as stored now: it may have been moved since it was opened.
               const std::optional<Note> open = openID ? notes.note(*openID) : std::nullopt;
               const Note created = notes.createNote(open ? open->folderID : std::nullopt);
               notes.save(NoteUseCase::updatedNote(created, title,
                                                   EditorDocument::fromPlainText(text), text));
           })
        .then(this, [this](const StorageOutcome<std::monostate> &outcome) {
            if (!outcome.succeeded())
                showFailure(outcome);
            return outcome.succeeded();
        });
}

// Editor page messages

void EditorViewModel::editorBridgeDidBecomeReady(EditorBridge *)
{
    m_isEditorReady = true;
    m_richEditor->setPageZoom(zoomLevel());
    m_richEditor->setEditable(m_displayMode == PaneDisplayMode::edit);
    // A reloaded page starts light; the first one takes its scheme from the pane.
    if (std::exchange(m_pageRecovery, PageRecovery::none) != PageRecovery::none && m_isDark)
        m_richEditor->setTheme(*m_isDark);
    // Any note that was waiting is shown from m_lastDocument below, so the waiting copy is
    // dropped.
    m_pendingLoad.reset();
    // A text note waiting here was applied with its document, decoded off the GUI thread; after
    // a reload the page shows the last document it reported, staged edits and all.
    if (m_note && m_note->kind != NoteKind::diagram && m_lastDocument)
        showInPage(*m_lastDocument, true);
}

void EditorViewModel::editorBridgeDidEndPage(EditorBridge *)
{
    // The page is gone and no longer shows the open note, so its document changes are ignored
    // until it is shown again.
    m_isEditorReady = false;
    m_pageShowsOpenNote = false;
    // A failure while recovering waits for the user to dismiss the error before reloading;
    // setErrorMessage resumes the reload.
    if (m_pageRecovery != PageRecovery::none) {
        m_pageRecovery = PageRecovery::waitingForAlert;
        return;
    }
    m_pageRecovery = PageRecovery::reloading;
    m_richEditor->reload();
}

void EditorViewModel::editorBridgeDidChangeDocument(EditorBridge *, const EditorDocument &document,
                                                    const QString &plainText)
{
    // A diagram's body is its SVG; the empty page beside it has nothing to store.
    if (!m_note || !m_pageShowsOpenNote)
        return;
    // The page echoing the note it was given is no edit. Only then is the document compared,
    // so a keystroke costs the same in a long note as in a short one.
    if (m_showsAppliedNote && plainText == m_lastPlainText && m_lastDocument &&
        *m_lastDocument == document)
        return;
    m_lastDocument = document;
    m_lastPlainText = plainText;
    // Each reported change stages the whole document and restarts the autosave pause.
    stage({m_title, document, QByteArray(), plainText});
}

void EditorViewModel::editorBridgeDidChangeReplacedDocument(EditorBridge *, quint64 loadNumber,
                                                            const EditorDocument &document,
                                                            const QString &plainText)
{
    // The load number tells which earlier document the change belongs to.
    const auto replaced = m_replacedDocuments.constFind(loadNumber);
    if (replaced == m_replacedDocuments.cend()) {
        // An empty page or a diagram's blank page: no note owns what was typed there.
        qCWarning(editorLog) << "change of a replaced document that belongs to no note dropped";
        return;
    }
    ClosedPaneWrite{m_noteUseCase, m_revisionUseCase, m_paneInstanceID, *replaced,
                    StagedEdit{replaced->title, document, QByteArray(), plainText}}
        .submit(this, [this](const StorageOutcome<NoteSaveChain::Result> &outcome) {
            if (!outcome.succeeded()) {
                showFailure(outcome);
                return;
            }
            // Shows the recreation message when one applies and announces a stored note; a refused
            // store announces nothing.
            if (outcome.value->outcome == NoteSaveChain::Outcome::recreated)
                showError(recreatedMessage());
            if (outcome.value->outcome != NoteSaveChain::Outcome::refused)
                Q_EMIT noteUpdated(outcome.value->note);
        });
}

void EditorViewModel::editorBridgeDidChangeHeadings(EditorBridge *,
                                                    const QList<HeadingOutlineItem> &headings)
{
    assign(m_headingOutline, headings);
}

void EditorViewModel::editorBridgeDidChangeSelection(EditorBridge *,
                                                     const EditorSelectionState &selection)
{
    assign(m_selection, selection);
}

void EditorViewModel::editorBridgeOpenExternalLink(EditorBridge *, const QUrl &url)
{
    m_urlOpener(url);
}

void EditorViewModel::editorBridgeSaveAttachment(EditorBridge *,
                                                 const SaveAttachmentPayload &attachment)
{
    m_attachments.save(attachment);
}

void EditorViewModel::editorBridgeOpenAttachment(EditorBridge *,
                                                 const OpenAttachmentPayload &attachment)
{
    m_attachments.open(attachment);
}

void EditorViewModel::editorBridgeDidReportError(EditorBridge *, const QString &message)
{
    showError(message);
}

} // namespace mossleaf
