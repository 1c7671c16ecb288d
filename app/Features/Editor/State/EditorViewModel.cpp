#include "Features/Editor/State/EditorViewModel.h"

#include "Document/JSONCodingError.h"
#include "Features/Editor/Bridge/OpenAttachmentPayload.h"
#include "Features/Editor/Bridge/RichEditor.h"
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"
#include "Features/Editor/State/AttachmentOpenPolicy.h"
#include "Features/Editor/State/AutosaveService.h"
#include "Features/Editor/State/SaveCoordinator.h"
#include "Foundation/Graphemes.h"
#include "Services/StorageExecutor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QStringDecoder>
#include <limits>
#include <mutex>

namespace mossleaf {

namespace {

Q_LOGGING_CATEGORY(editorLog, "com.mossleaf.app.editor")

QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

QString tagsNotLoadedMessage()
{
    return QStringLiteral("태그를 불러오는 중입니다. 잠시 후 다시 시도해 주세요.");
}

Note materialize(const Note &base, const EditorViewModel::StagedEdit &edit)
{
    if (edit.document)
        return NoteUseCase::updatedNote(base, edit.title, *edit.document, edit.plainText);
    return NoteUseCase::updatedNote(base, edit.title, edit.svgBytes, edit.plainText);
}

EditorViewModel::PreparedNote prepare(const Note &note)
{
    EditorViewModel::PreparedNote prepared{note, std::nullopt, true, QString()};
    if (note.kind == NoteKind::diagram) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString svg = decoder.decode(note.documentJSON);
        prepared.bodyDecoded = !decoder.hasError();
        if (prepared.bodyDecoded)
            prepared.svgText = svg;
        return prepared;
    }
    try {
        prepared.document = EditorDocument::decode(note.documentJSON);
    } catch (const JSONCodingError &error) {
        qCWarning(editorLog) << "note body not decoded, shown from its plain text:"
                             << error.detail();
        prepared.document = EditorDocument::fromPlainText(note.plainText);
        prepared.bodyDecoded = false;
    }
    return prepared;
}

struct SaveResult
{
    bool written = false;
    Note note;
};

} // namespace

// The part of a pane's saving that the storage thread reads and moves on: the update time the
// next write expects, and the stored body that must be kept as a revision before it is first
// overwritten because the pane could not read it.
struct EditorViewModel::SaveChain
{
    Date expectedUpdatedAt() const
    {
        std::lock_guard lock(mutex);
        return expected;
    }

    void setExpectedUpdatedAt(Date date)
    {
        std::lock_guard lock(mutex);
        expected = date;
    }

    std::optional<Note> takeBodyToPreserve()
    {
        std::lock_guard lock(mutex);
        return std::exchange(bodyToPreserve, std::nullopt);
    }

    void setBodyToPreserve(std::optional<Note> note)
    {
        std::lock_guard lock(mutex);
        bodyToPreserve = std::move(note);
    }

    // Runs on the storage thread. Refused edits of a pane that is gone are kept as a revision,
    // since nobody is left to resolve the conflict.
    SaveResult store(const NoteUseCase &notes, const NoteRevisionUseCase &revisions,
                     const Note &base, const StagedEdit &edit, bool keepRefusedEdits)
    {
        const Note note = materialize(base, edit);
        if (std::optional<Note> unreadable = takeBodyToPreserve()) {
            try {
                revisions.createSnapshot(*unreadable, NoteRevisionReason::beforeLargeChange);
            } catch (...) {
                setBodyToPreserve(std::move(unreadable));
                throw;
            }
        }
        const bool written = notes.save(note, expectedUpdatedAt());
        if (written)
            setExpectedUpdatedAt(note.updatedAt);
        else if (keepRefusedEdits)
            revisions.createSnapshot(note, NoteRevisionReason::beforeConflictResolution);
        return {written, note};
    }

    mutable std::mutex mutex;
    Date expected;
    std::optional<Note> bodyToPreserve;
};

EditorViewModel::EditorViewModel(NoteUseCase noteUseCase, TagUseCase tagUseCase,
                                 NoteRevisionUseCase revisionUseCase,
                                 std::unique_ptr<RichEditor> richEditor,
                                 AttachmentStorage attachmentStorage, QObject *parent)
    : QObject(parent), m_richEditor(std::move(richEditor)), m_noteUseCase(std::move(noteUseCase)),
      m_tagUseCase(std::move(tagUseCase)), m_revisionUseCase(std::move(revisionUseCase)),
      m_attachmentStorage(std::move(attachmentStorage)), m_clock([] { return Date::now(); }),
      m_urlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_saveChain(std::make_shared<SaveChain>()), m_lastSave(done())
{
    m_saveChain->setExpectedUpdatedAt(now());
    m_richEditor->setDelegate(this);
    // The pause always ends in the pane's newest staged note, never in the copy handed over
    // when it started.
    m_autosave =
        std::make_unique<AutosaveService>([pane = QPointer<EditorViewModel>(this)](const Note &) {
            return pane ? pane->storeStaged() : done();
        });
}

EditorViewModel::~EditorViewModel()
{
    m_autosave->cancel();
    m_richEditor->setDelegate(nullptr);
    SaveCoordinator::shared().unregisterFlush(m_paneInstanceID);
    storeLeftBehindEdits();
}

void EditorViewModel::storeLeftBehindEdits()
{
    if (!m_note || !m_staged)
        return;
    const QFuture<void> write =
        StorageExecutor::attempt([notes = m_noteUseCase, revisions = m_revisionUseCase,
                                  chain = m_saveChain, base = *m_note, edit = *m_staged] {
            return chain->store(notes, revisions, base, edit, true);
        }).then([](const StorageOutcome<SaveResult> &outcome) {
            if (!outcome.succeeded())
                qCWarning(editorLog)
                    << "Edits left behind could not be stored:" << outcome.errorMessage;
        });
    SaveCoordinator::shared().addPendingWrite(write);
}

void EditorViewModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void EditorViewModel::setUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

template <typename Field, typename Value> void EditorViewModel::assign(Field &field, Value &&value)
{
    if (field == value)
        return;
    field = std::forward<Value>(value);
    Q_EMIT changed();
}

Date EditorViewModel::now() const
{
    return m_clock();
}

void EditorViewModel::setTitle(const QString &title)
{
    assign(m_title, title);
}

void EditorViewModel::setErrorMessage(const std::optional<QString> &message)
{
    assign(m_errorMessage, message);
}

void EditorViewModel::setShowingFind(bool showing)
{
    assign(m_isShowingFind, showing);
}

void EditorViewModel::setFindQuery(const QString &query)
{
    assign(m_findQuery, query);
}

void EditorViewModel::setShowingReplace(bool showing)
{
    assign(m_isShowingReplace, showing);
}

void EditorViewModel::setReplaceText(const QString &text)
{
    assign(m_replaceText, text);
}

void EditorViewModel::setFindCaseSensitive(bool caseSensitive)
{
    assign(m_findCaseSensitive, caseSensitive);
}

void EditorViewModel::setShowingOutline(bool showing)
{
    assign(m_isShowingOutline, showing);
}

void EditorViewModel::setShowingGoToLine(bool showing)
{
    assign(m_isShowingGoToLine, showing);
}

void EditorViewModel::setGoToLineInput(const QString &input)
{
    assign(m_goToLineInput, input);
}

void EditorViewModel::setPdfPreviewURL(const std::optional<QString> &path)
{
    assign(m_pdfPreviewURL, path);
}

std::optional<Note> EditorViewModel::note() const
{
    if (!m_note || !m_staged)
        return m_note;
    try {
        return materialize(*m_note, *m_staged);
    } catch (const std::exception &) {
        return m_note;
    }
}

Date EditorViewModel::baseUpdatedAt() const
{
    return m_saveChain->expectedUpdatedAt();
}

void EditorViewModel::showError(const QString &message)
{
    assign(m_errorMessage, message);
}

void EditorViewModel::showError(const std::exception &error)
{
    showError(StorageExecutor::messageFor(error));
}

// Loading and saving

QFuture<void> EditorViewModel::load(const std::optional<QUuid> &noteID)
{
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

bool EditorViewModel::editsFailedToStore() const
{
    return m_note && m_staged && !m_externalConflict;
}

QFuture<bool> EditorViewModel::preserveRefusedEdits()
{
    if (!m_note || !m_staged || !m_externalConflict)
        return QtFuture::makeReadyFuture(true);
    return StorageExecutor::attempt(
               [revisions = m_revisionUseCase, base = *m_note, edit = *m_staged] {
                   revisions.createSnapshot(materialize(base, edit),
                                            NoteRevisionReason::beforeConflictResolution);
               })
        .then(this, [this](const StorageOutcome<std::monostate> &outcome) {
            if (!outcome.succeeded()) {
                showError(outcome.errorMessage);
                return false;
            }
            return true;
        });
}

QFuture<void> EditorViewModel::fetchAndApply(const std::optional<QUuid> &noteID,
                                             quint64 loadGeneration)
{
    if (!noteID) {
        clearPane();
        return done();
    }
    return StorageExecutor::attempt([notes = m_noteUseCase, id = *noteID] {
               const std::optional<Note> note = notes.note(id);
               return note ? std::optional<PreparedNote>(prepare(*note)) : std::nullopt;
           })
        .then(this,
              [this, loadGeneration](const StorageOutcome<std::optional<PreparedNote>> &outcome) {
                  if (loadGeneration != m_loadGeneration)
                      return done();
                  // The open note stays open and registered, so its edits are still flushed.
                  if (!outcome.succeeded()) {
                      showError(outcome.errorMessage);
                      return done();
                  }
                  // The page may have reported an edit of the old note while the new one was
                  // being read; nobody will show it again, so it is stored on its own.
                  if (m_stagedGeneration != m_submittedGeneration)
                      storeLeftBehindEdits();
                  // Writes of the old note keep their chain; the next note starts its own.
                  m_saveChain = std::make_shared<SaveChain>();
                  if (!*outcome.value) {
                      clearPane();
                      return done();
                  }
                  const PreparedNote &prepared = **outcome.value;
                  resetPerNoteState();
                  applyPrepared(prepared, true);
                  registerFlush();
                  return loadTags(prepared.note.id, loadGeneration);
              })
        .unwrap();
}

void EditorViewModel::clearPane()
{
    SaveCoordinator::shared().unregisterFlush(m_paneInstanceID);
    resetPerNoteState();
    m_note.reset();
    setStaged(std::nullopt);
    ++m_stagedGeneration;
    m_submittedGeneration = m_stagedGeneration;
    m_pendingLoad.reset();
    m_lastDocument.reset();
    m_lastPlainText.clear();
    m_saveChain->setBodyToPreserve(std::nullopt);
    assign(m_title, QString());
    assign(m_svgText, QString());
    if (m_isEditorReady)
        m_richEditor->load(EditorDocument::fromPlainText(QString()));
}

void EditorViewModel::resetPerNoteState()
{
    m_lastRevisionSnapshotAt.reset();
    m_tagsLoaded = false;
    assign(m_noteTags, QList<Tag>());
    assign(m_revisions, QList<NoteRevision>());
    assign(m_externalConflict, false);
    assign(m_isShowingFind, false);
    assign(m_findQuery, QString());
    assign(m_isShowingReplace, false);
    assign(m_replaceText, QString());
    assign(m_findStatusMessage, std::nullopt);
    assign(m_isShowingGoToLine, false);
    assign(m_goToLineInput, QString());
    assign(m_pdfPreviewURL, std::nullopt);
    assign(m_headingOutline, QList<HeadingOutlineItem>());
}

// Shows a note as stored without staging anything: opening or restoring a note never writes it.
void EditorViewModel::applyPrepared(const PreparedNote &prepared, bool isLoad)
{
    const Note &note = prepared.note;
    m_note = note;
    m_showsAppliedNote = true;
    setStaged(std::nullopt);
    ++m_stagedGeneration;
    m_submittedGeneration = m_stagedGeneration;
    m_saveChain->setExpectedUpdatedAt(note.updatedAt);
    m_saveChain->setBodyToPreserve(prepared.bodyDecoded ? std::nullopt : std::optional<Note>(note));
    assign(m_title, note.title);
    m_lastPlainText = note.plainText;
    if (isLoad)
        m_lastRevisionSnapshotAt = now();
    if (note.kind == NoteKind::diagram) {
        m_lastDocument.reset();
        m_pendingLoad.reset();
        assign(m_svgText, prepared.svgText);
        if (m_isEditorReady)
            m_richEditor->load(EditorDocument::fromPlainText(QString()));
        return;
    }
    assign(m_svgText, QString());
    m_lastDocument = prepared.document;
    if (m_isEditorReady) {
        m_pendingLoad.reset();
        m_richEditor->load(*m_lastDocument);
    } else {
        m_pendingLoad = note;
    }
}

QFuture<void> EditorViewModel::loadTags(const QUuid &noteID, quint64 loadGeneration)
{
    return StorageExecutor::attempt([tags = m_tagUseCase, noteID] { return tags.tags(noteID); })
        .then(this, [this, noteID, loadGeneration](const StorageOutcome<QList<Tag>> &outcome) {
            if (loadGeneration != m_loadGeneration || !m_note || m_note->id != noteID)
                return;
            if (!outcome.succeeded()) {
                showError(outcome.errorMessage);
                return;
            }
            m_tagsLoaded = true;
            assign(m_noteTags, *outcome.value);
        });
}

void EditorViewModel::registerFlush()
{
    SaveCoordinator::shared().registerFlush(
        m_paneInstanceID,
        [pane = QPointer<EditorViewModel>(this)] { return pane ? pane->saveNow() : done(); });
}

QFuture<void> EditorViewModel::saveNow()
{
    // The page reports an edit a moment after it happens; a save asked for now includes it.
    return takePageChanges([this] { return storeStaged(); });
}

QFuture<void> EditorViewModel::takePageChanges(std::function<QFuture<void>()> next)
{
    auto taken = std::make_shared<QPromise<void>>();
    QFuture<void> future = taken->future();
    taken->start();
    m_richEditor->flushPendingChanges([taken] { taken->finish(); });
    if (future.isFinished())
        return next();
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
    m_autosave->cancel();
    const quint64 generation = m_stagedGeneration;
    m_submittedGeneration = generation;
    if (++m_savesInFlight == 1)
        Q_EMIT changed();
    // The storage thread runs saves in the order they were made, and each one expects the
    // update time the one before it wrote.
    m_lastSave =
        StorageExecutor::attempt([notes = m_noteUseCase, revisions = m_revisionUseCase,
                                  chain = m_saveChain, base = *m_note, edit = *m_staged] {
            return chain->store(notes, revisions, base, edit, false);
        })
            .then(this,
                  [this, generation](const StorageOutcome<SaveResult> &outcome) {
                      if (!outcome.succeeded()) {
                          showError(outcome.errorMessage);
                          endSave();
                          return done();
                      }
                      return finishSave(generation, outcome.value->written, outcome.value->note);
                  })
            .unwrap();
    return m_lastSave;
}

QFuture<void> EditorViewModel::finishSave(quint64 generation, bool written, const Note &stored)
{
    if (!written) {
        assign(m_externalConflict, true);
        endSave();
        return done();
    }
    if (m_note && m_note->id == stored.id) {
        m_note = stored;
        // Edits staged while this save ran are still to be stored.
        if (generation == m_stagedGeneration)
            setStaged(std::nullopt);
    }
    assign(m_externalConflict, false);
    if (onNoteUpdated)
        onNoteUpdated(stored);
    return takePeriodicSnapshotIfNeeded(stored).then(this, [this] { endSave(); });
}

void EditorViewModel::endSave()
{
    if (--m_savesInFlight == 0)
        Q_EMIT changed();
}

QFuture<void> EditorViewModel::takePeriodicSnapshotIfNeeded(const Note &stored)
{
    const std::optional<Date> previous = m_lastRevisionSnapshotAt;
    const double elapsed =
        previous ? now().secondsSince(*previous) : std::numeric_limits<double>::infinity();
    if (elapsed < NoteRevisionUseCase::periodicSnapshotInterval)
        return done();
    // Moved now, so a save finishing before this snapshot does not take another one.
    const Date started = now();
    m_lastRevisionSnapshotAt = started;
    return StorageExecutor::attempt([revisions = m_revisionUseCase, stored] {
               revisions.createSnapshot(stored, NoteRevisionReason::periodicEdit);
           })
        .then(this, [this, previous, started](const StorageOutcome<std::monostate> &outcome) {
            if (!outcome.succeeded())
                showError(outcome.errorMessage);
            // A note opened meanwhile keeps the time of its own opening.
            if (m_lastRevisionSnapshotAt != started)
                return;
            m_lastRevisionSnapshotAt = outcome.succeeded() ? std::optional(now()) : previous;
        });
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
    m_showsAppliedNote = false;
    ++m_stagedGeneration;
    setStaged(std::move(edit));
    m_autosave->schedule(*m_note);
}

QString EditorViewModel::stagedTitle() const
{
    return m_staged ? m_staged->title : m_note->title;
}

void EditorViewModel::commitTitle()
{
    if (!m_note || m_title == stagedTitle())
        return;
    if (m_note->kind == NoteKind::diagram) {
        stage({m_title, std::nullopt, m_svgText.toUtf8(), QString()});
        return;
    }
    if (!m_lastDocument)
        return;
    stage({m_title, m_lastDocument, QByteArray(), m_lastPlainText});
}

void EditorViewModel::updateSVGText(const QString &svgText)
{
    // A text note's body is document JSON; SVG bytes written there would destroy it.
    if (!m_note || m_note->kind != NoteKind::diagram)
        return;
    if (svgText == m_svgText && m_title == stagedTitle())
        return;
    assign(m_svgText, svgText);
    stage({m_title, std::nullopt, svgText.toUtf8(), QString()});
}

// Commands, zoom, find and replace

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
    if (m_isEditorReady)
        m_richEditor->setEditable(mode == PaneDisplayMode::edit);
}

void EditorViewModel::applyColorScheme(bool isDark)
{
    if (m_isEditorReady)
        m_richEditor->setTheme(isDark);
}

void EditorViewModel::toggleFind()
{
    assign(m_isShowingFind, !m_isShowingFind);
    if (m_isShowingFind)
        return;
    assign(m_findQuery, QString());
    assign(m_isShowingReplace, false);
    assign(m_findStatusMessage, std::nullopt);
}

void EditorViewModel::toggleReplace()
{
    assign(m_isShowingFind, true);
    assign(m_isShowingReplace, !m_isShowingReplace);
    assign(m_findStatusMessage, std::nullopt);
}

void EditorViewModel::findNext(bool backwards)
{
    if (m_findQuery.isEmpty())
        return;
    assign(m_findStatusMessage, std::nullopt);
    searchPage(m_findQuery, backwards, m_findCaseSensitive);
}

void EditorViewModel::find(const QString &text)
{
    if (text.isEmpty())
        return;
    assign(m_findQuery, text);
    searchPage(text, false, false);
}

void EditorViewModel::searchPage(const QString &text, bool backwards, bool caseSensitive)
{
    m_richEditor->find(text, backwards, caseSensitive,
                       [pane = QPointer<EditorViewModel>(this)](bool matchFound) {
                           if (pane)
                               pane->assign(pane->m_findHasNoMatch, !matchFound);
                       });
}

void EditorViewModel::replaceCurrent()
{
    if (m_findQuery.isEmpty())
        return;
    m_richEditor->replaceCurrentMatch(m_findQuery, m_replaceText, m_findCaseSensitive,
                                      [pane = QPointer<EditorViewModel>(this)](int) {
                                          if (pane)
                                              pane->findNext(false);
                                      });
}

void EditorViewModel::replaceAll()
{
    if (m_findQuery.isEmpty())
        return;
    const QString noMatch = QStringLiteral("일치하는 항목이 없습니다.");
    if (countMatches(m_findQuery, m_lastPlainText, m_findCaseSensitive) < 1) {
        assign(m_findStatusMessage, noMatch);
        return;
    }
    assign(m_findStatusMessage, std::nullopt);
    // The page reports how many it replaced; that count, not a guess from the last plain
    // text, is what the user is told.
    m_richEditor->replaceAll(m_findQuery, m_replaceText, m_findCaseSensitive,
                             [pane = QPointer<EditorViewModel>(this), noMatch](int replaced) {
                                 if (!pane)
                                     return;
                                 pane->assign(pane->m_findStatusMessage,
                                              replaced > 0 ? QString::number(replaced) +
                                                                 QStringLiteral("건 바꿨습니다.")
                                                           : noMatch);
                             });
}

void EditorViewModel::toggleGoToLine()
{
    assign(m_isShowingGoToLine, !m_isShowingGoToLine);
    if (!m_isShowingGoToLine)
        assign(m_goToLineInput, QString());
}

void EditorViewModel::goToLine()
{
    // Anchored at the very end: "$" alone would let a trailing line break through.
    static const QRegularExpression wholeNumber(
        QRegularExpression::anchoredPattern(QStringLiteral("[ \\t]*([+-]?[0-9]+)[ \\t]*")));
    const QRegularExpressionMatch match = wholeNumber.match(m_goToLineInput);
    if (!match.hasMatch())
        return;
    bool ok = false;
    const qint64 line = match.captured(1).toLongLong(&ok);
    if (!ok || line < 1)
        return;
    applyCommand(QStringLiteral("goToLine"), QVariantMap{{QStringLiteral("line"), line}});
    assign(m_isShowingGoToLine, false);
    assign(m_goToLineInput, QString());
}

qsizetype EditorViewModel::characterCount() const
{
    return Graphemes::count(m_lastPlainText);
}

qsizetype EditorViewModel::wordCount() const
{
    return countWords(m_lastPlainText);
}

QString EditorViewModel::lineEndingLabel() const
{
    return m_lastPlainText.contains(QStringLiteral("\r\n")) ? QStringLiteral("CRLF")
                                                            : QStringLiteral("LF");
}

qsizetype EditorViewModel::countWords(const QString &text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar character : text) {
        const bool separator = character.isSpace();
        if (!separator && !inWord)
            ++words;
        inWord = !separator;
    }
    return words;
}

qsizetype EditorViewModel::countMatches(const QString &query, const QString &text,
                                        bool caseSensitive)
{
    if (query.isEmpty())
        return 0;
    // Composed and decomposed spellings of a letter count as the same text.
    QString needle = query.normalized(QString::NormalizationForm_C);
    QString haystack = text.normalized(QString::NormalizationForm_C);
    if (!caseSensitive) {
        needle = needle.toLower();
        haystack = haystack.toLower();
    }
    qsizetype count = 0;
    qsizetype from = 0;
    while ((from = haystack.indexOf(needle, from)) != -1) {
        ++count;
        from += needle.size();
    }
    return count;
}

// Tags, revisions and the AI assistant's hooks

bool EditorViewModel::tagsEditable()
{
    if (!m_note)
        return false;
    // Storing a list built before the note's tags arrived would drop the tags it already has.
    if (!m_tagsLoaded) {
        showError(tagsNotLoadedMessage());
        // The tags are asked for again, so that a fetch that failed does not block tag edits
        // until the note is reopened.
        loadTags(m_note->id, m_loadGeneration);
        return false;
    }
    return true;
}

QFuture<void> EditorViewModel::addTag(const Tag &tag)
{
    if (!tagsEditable())
        return done();
    const auto sameTag = [&tag](const Tag &other) { return other.id == tag.id; };
    if (std::any_of(m_noteTags.cbegin(), m_noteTags.cend(), sameTag))
        return done();
    m_noteTags.append(tag);
    Q_EMIT changed();
    return saveTags(m_note->id);
}

QFuture<void> EditorViewModel::createAndAddTag(const QString &name)
{
    if (!tagsEditable())
        return done();
    const QUuid noteID = m_note->id;
    return StorageExecutor::attempt(
               [tags = m_tagUseCase, name] { return tags.findOrCreateTag(name); })
        .then(this,
              [this, noteID](const StorageOutcome<Tag> &outcome) {
                  if (!outcome.succeeded()) {
                      showError(outcome.errorMessage);
                      return done();
                  }
                  const Tag &tag = *outcome.value;
                  if (m_note && m_note->id == noteID && m_tagsLoaded)
                      return addTag(tag);
                  // The pane moved on meanwhile: the tag still goes to the note it was made for.
                  return StorageExecutor::attempt([tags = m_tagUseCase, noteID, tag] {
                             QList<QUuid> ids;
                             for (const Tag &linked : tags.tags(noteID))
                                 ids.append(linked.id);
                             if (!ids.contains(tag.id)) {
                                 ids.append(tag.id);
                                 tags.replaceTags(noteID, ids);
                             }
                         })
                      .then(this, [this](const StorageOutcome<std::monostate> &stored) {
                          if (!stored.succeeded())
                              showError(stored.errorMessage);
                          else if (onTagsChanged)
                              onTagsChanged();
                      });
              })
        .unwrap();
}

QFuture<void> EditorViewModel::removeTag(const Tag &tag)
{
    if (!tagsEditable())
        return done();
    if (m_noteTags.removeIf([&tag](const Tag &other) { return other.id == tag.id; }) > 0)
        Q_EMIT changed();
    return saveTags(m_note->id);
}

QFuture<void> EditorViewModel::saveTags(const QUuid &noteID)
{
    QList<QUuid> ids;
    for (const Tag &tag : std::as_const(m_noteTags))
        ids.append(tag.id);
    return StorageExecutor::attempt(
               [tags = m_tagUseCase, noteID, ids] { tags.replaceTags(noteID, ids); })
        .then(this,
              [this, noteID](const StorageOutcome<std::monostate> &outcome) {
                  if (outcome.succeeded()) {
                      if (onTagsChanged)
                          onTagsChanged();
                      return done();
                  }
                  showError(outcome.errorMessage);
                  // Show what storage holds, not the change it refused.
                  return StorageExecutor::attempt(
                             [tags = m_tagUseCase, noteID] { return tags.tags(noteID); })
                      .then(this, [this, noteID](const StorageOutcome<QList<Tag>> &stored) {
                          if (stored.succeeded() && m_note && m_note->id == noteID)
                              assign(m_noteTags, *stored.value);
                      });
              })
        .unwrap();
}

QFuture<void> EditorViewModel::loadRevisions()
{
    if (!m_note)
        return done();
    const QUuid noteID = m_note->id;
    return StorageExecutor::attempt(
               [revisions = m_revisionUseCase, noteID] { return revisions.revisions(noteID); })
        .then(this, [this, noteID](const StorageOutcome<QList<NoteRevision>> &outcome) {
            if (!outcome.succeeded()) {
                showError(outcome.errorMessage);
                return;
            }
            if (m_note && m_note->id == noteID)
                assign(m_revisions, *outcome.value);
        });
}

QFuture<void> EditorViewModel::snapshotStaged(NoteRevisionReason reason, bool movesSnapshotTime)
{
    if (!m_note)
        return done();
    // The revision holds what the user sees, including an edit the page has not reported yet.
    return takePageChanges(
        [this, reason, movesSnapshotTime] { return snapshotTaken(reason, movesSnapshotTime); });
}

QFuture<void> EditorViewModel::snapshotTaken(NoteRevisionReason reason, bool movesSnapshotTime)
{
    if (!m_note)
        return done();
    const Note base = *m_note;
    const std::optional<StagedEdit> edit = m_staged;
    return storeStaged()
        .then(
            this,
            [this, base, edit, reason, movesSnapshotTime] {
                return StorageExecutor::attempt([revisions = m_revisionUseCase, base, edit,
                                                 reason] {
                           revisions.createSnapshot(edit ? materialize(base, *edit) : base, reason);
                       })
                    .then(this,
                          [this, movesSnapshotTime](const StorageOutcome<std::monostate> &outcome) {
                              if (!outcome.succeeded()) {
                                  showError(outcome.errorMessage);
                                  return done();
                              }
                              if (movesSnapshotTime)
                                  m_lastRevisionSnapshotAt = now();
                              return loadRevisions();
                          })
                    .unwrap();
            })
        .unwrap();
}

QFuture<void> EditorViewModel::saveVersion()
{
    return snapshotStaged(NoteRevisionReason::manualSnapshot, true);
}

QFuture<void> EditorViewModel::snapshotBeforeAIApply()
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
                  if (!left)
                      return done();
                  return StorageExecutor::attempt([revisions = m_revisionUseCase, revisionID] {
                             return prepare(revisions.restore(revisionID));
                         })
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
        showError(outcome.errorMessage);
        return done();
    }
    const PreparedNote &prepared = *outcome.value;
    if (m_note && m_note->id == prepared.note.id) {
        applyPrepared(prepared, false);
        assign(m_externalConflict, false);
    }
    if (onNoteUpdated)
        onNoteUpdated(prepared.note);
    return loadRevisions();
}

QFuture<void> EditorViewModel::createNote(const QString &title, const QString &text)
{
    const std::optional<QUuid> folderID = m_note ? m_note->folderID : std::nullopt;
    return StorageExecutor::attempt([notes = m_noteUseCase, folderID, title, text] {
               const Note created = notes.createNote(folderID);
               notes.save(NoteUseCase::updatedNote(created, title,
                                                   EditorDocument::fromPlainText(text), text));
           })
        .then(this, [this](const StorageOutcome<std::monostate> &outcome) {
            if (!outcome.succeeded())
                showError(outcome.errorMessage);
        });
}

// Editor page messages

void EditorViewModel::editorBridgeDidBecomeReady(EditorBridge *)
{
    m_isEditorReady = true;
    m_richEditor->setPageZoom(zoomLevel());
    m_richEditor->setEditable(m_displayMode == PaneDisplayMode::edit);
    if (!m_pendingLoad)
        return;
    // A text note waiting here was applied with its document, decoded off the GUI thread.
    m_richEditor->load(*m_lastDocument);
    m_pendingLoad.reset();
}

void EditorViewModel::editorBridgeDidChangeDocument(EditorBridge *, const EditorDocument &document,
                                                    const QString &plainText)
{
    // A diagram's body is its SVG; the empty page beside it has nothing to store.
    if (!m_note || m_note->kind == NoteKind::diagram)
        return;
    // The page echoing the note it was given is no edit. Only then is the document compared,
    // so a keystroke costs the same in a long note as in a short one.
    if (m_showsAppliedNote && plainText == m_lastPlainText && m_lastDocument &&
        *m_lastDocument == document)
        return;
    m_lastDocument = document;
    m_lastPlainText = plainText;
    stage({m_title, document, QByteArray(), plainText});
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
    StorageExecutor::attempt([storage = m_attachmentStorage, attachment] {
        const QString path =
            storage.save(attachment.attachmentId, attachment.fileName, attachment.base64Data);
        AttachmentOpenPolicy::removeExecutePermissions(path);
    }).then(this, [this](const StorageOutcome<std::monostate> &outcome) {
        if (!outcome.succeeded())
            showError(outcome.errorMessage);
    });
}

void EditorViewModel::editorBridgeOpenAttachment(EditorBridge *,
                                                 const OpenAttachmentPayload &attachment)
{
    struct Located
    {
        QString path;
        bool isPDF = false;
        std::optional<QString> refusal;
    };
    StorageExecutor::attempt([storage = m_attachmentStorage, attachment] {
        Located located;
        located.path = storage.url(attachment.attachmentId, attachment.fileName);
        located.isPDF = QFileInfo(located.path).suffix().toLower() == QStringLiteral("pdf");
        if (!located.isPDF)
            located.refusal = AttachmentOpenPolicy::refusal(located.path);
        return located;
    }).then(this, [this](const StorageOutcome<Located> &outcome) {
        if (!outcome.succeeded()) {
            showError(outcome.errorMessage);
            return;
        }
        const Located &located = *outcome.value;
        if (located.isPDF)
            assign(m_pdfPreviewURL, located.path);
        else if (located.refusal)
            showError(*located.refusal);
        else
            m_urlOpener(QUrl::fromLocalFile(located.path));
    });
}

void EditorViewModel::editorBridgeDidReportError(EditorBridge *, const QString &message)
{
    assign(m_errorMessage, message);
}

} // namespace mossleaf
