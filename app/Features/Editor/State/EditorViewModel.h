#pragma once

#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/Bridge/EditorSelectionState.h"
#include "Features/Editor/Bridge/HeadingOutlineItem.h"
#include "Features/Editor/State/EditorClock.h"
#include "Features/Editor/State/NoteSaveChain.h"
#include "Features/Editor/State/PageDocument.h"
#include "Features/Editor/State/PaneAttachments.h"
#include "Features/Editor/State/PaneDisplayMode.h"
#include "Features/Editor/State/PaneFindReplace.h"
#include "Features/Editor/State/PaneRevisionHistory.h"
#include "Features/Editor/State/PaneTags.h"
#include "Features/Editor/State/PreparedNote.h"
#include "Features/Editor/State/StagedEdit.h"
#include "Features/Editor/State/UnstoredEdits.h"
#include "Foundation/Date.h"
#include "Services/NoteRevisionUseCase.h"
#include "Services/NoteUseCase.h"
#include "Services/StorageExecutor.h"
#include "Services/TagUseCase.h"
#include "Storage/AppError.h"
#include "Storage/AttachmentStorage.h"
#include "Storage/Note.h"
#include "Storage/NoteRevision.h"
#include "Storage/Tag.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

class AutosaveService;
class RichEditor;

// The state of one editor pane: the open note, what the editor page last reported, the flags
// behind the pane's bars and sheets, and the road of every edit into storage. Lives on the GUI
// thread; storage work runs on the storage thread and its results come back here. Find and
// replace, the note's tags and its version history are parts of their own, which the pane
// offers under its own interface.
//
// Every edit is staged at once and stored after a 600 ms pause, or at once on saveNow. Saves
// of one pane never overlap and each expects the update time of the write before it, so a pane
// only ever conflicts with another writer. Opening a note or restoring a revision changes
// nothing in storage until the user edits. A change the page reports for a document it no
// longer shows is stored in the note that document belonged to, never in the one shown now.
class EditorViewModel : public QObject, public EditorBridgeDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY changed)
    Q_PROPERTY(bool externalConflict READ externalConflict NOTIFY changed)
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY changed)
    Q_PROPERTY(bool isShowingFind READ isShowingFind WRITE setShowingFind NOTIFY changed)
    Q_PROPERTY(QString findQuery READ findQuery WRITE setFindQuery NOTIFY changed)
    Q_PROPERTY(bool findHasNoMatch READ findHasNoMatch NOTIFY changed)
    Q_PROPERTY(bool isShowingReplace READ isShowingReplace WRITE setShowingReplace NOTIFY changed)
    Q_PROPERTY(QString replaceText READ replaceText WRITE setReplaceText NOTIFY changed)
    Q_PROPERTY(
        bool findCaseSensitive READ findCaseSensitive WRITE setFindCaseSensitive NOTIFY changed)
    Q_PROPERTY(bool isShowingOutline READ isShowingOutline WRITE setShowingOutline NOTIFY changed)
    Q_PROPERTY(
        bool isShowingGoToLine READ isShowingGoToLine WRITE setShowingGoToLine NOTIFY changed)
    Q_PROPERTY(QString goToLineInput READ goToLineInput WRITE setGoToLineInput NOTIFY changed)
    Q_PROPERTY(QString svgText READ svgText NOTIFY changed)

public:
    // Hands a link or a file to the desktop; the default is QDesktopServices::openUrl.
    using UrlOpener = std::function<bool(const QUrl &url)>;

    static constexpr int defaultZoomPercent = 100;
    static constexpr int minimumZoomPercent = 50;
    static constexpr int maximumZoomPercent = 200;
    static constexpr int zoomStepPercent = 10;
    // How long a flush waits for the page to hand over an edit it has not reported; after that
    // it stores what the pane already holds.
    static constexpr std::chrono::milliseconds pageAnswerBound{1500};

    // Takes ownership of the editor page and becomes its delegate.
    EditorViewModel(NoteUseCase noteUseCase, TagUseCase tagUseCase,
                    NoteRevisionUseCase revisionUseCase, std::unique_ptr<RichEditor> richEditor,
                    AttachmentStorage attachmentStorage, QObject *parent = nullptr);
    // The page outlives the pane until it has handed over its last edit; that and the pane's
    // unstored edits are then stored, and SaveCoordinator::flushAll waits for them.
    ~EditorViewModel() override;

    // The clock that dates revisions and measures the autosave pause and the page's answer.
    void setClock(std::shared_ptr<EditorClock> clock);
    void setUrlOpener(UrlOpener opener);

    // Published state.
    const QString &title() const { return m_title; }
    // The title field's text; commitTitle stages it.
    void setTitle(const QString &title);
    bool isSaving() const { return m_savesInFlight > 0; }
    bool hasUnsavedChanges() const { return m_staged.has_value(); }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    // Clearing the message clears its cause too.
    void setErrorMessage(const std::optional<QString> &message);
    // What was thrown behind errorMessage, when it came from a failed operation, so a view can
    // tell one kind of failure from another.
    const std::exception_ptr &errorCause() const { return m_errorCause; }
    std::optional<AppError::Kind> errorKind() const;
    const EditorSelectionState &selection() const { return m_selection; }
    const QList<Tag> &noteTags() const { return m_tags.noteTags(); }
    const QList<NoteRevision> &revisions() const { return m_history.revisions(); }
    bool externalConflict() const { return m_externalConflict; }
    PaneDisplayMode displayMode() const { return m_displayMode; }
    double zoomLevel() const { return m_zoomPercent / 100.0; }
    int zoomPercent() const { return m_zoomPercent; }
    bool isShowingFind() const { return m_find.isShowingFind(); }
    void setShowingFind(bool showing) { m_find.setShowingFind(showing); }
    const QString &findQuery() const { return m_find.findQuery(); }
    void setFindQuery(const QString &query) { m_find.setFindQuery(query); }
    bool findHasNoMatch() const { return m_find.findHasNoMatch(); }
    bool isShowingReplace() const { return m_find.isShowingReplace(); }
    void setShowingReplace(bool showing) { m_find.setShowingReplace(showing); }
    const QString &replaceText() const { return m_find.replaceText(); }
    void setReplaceText(const QString &text) { m_find.setReplaceText(text); }
    bool findCaseSensitive() const { return m_find.findCaseSensitive(); }
    void setFindCaseSensitive(bool caseSensitive) { m_find.setFindCaseSensitive(caseSensitive); }
    const std::optional<QString> &findStatusMessage() const { return m_find.findStatusMessage(); }
    bool isShowingOutline() const { return m_isShowingOutline; }
    void setShowingOutline(bool showing);
    bool isShowingGoToLine() const { return m_find.isShowingGoToLine(); }
    void setShowingGoToLine(bool showing) { m_find.setShowingGoToLine(showing); }
    const QString &goToLineInput() const { return m_find.goToLineInput(); }
    void setGoToLineInput(const QString &input) { m_find.setGoToLineInput(input); }
    // The absolute path of a PDF attachment shown in the preview sheet.
    const std::optional<QString> &pdfPreviewURL() const { return m_pdfPreviewURL; }
    void setPdfPreviewURL(const std::optional<QString> &path);
    const QList<HeadingOutlineItem> &headingOutline() const { return m_headingOutline; }
    const QString &svgText() const { return m_svgText; }

    // Pane internals, readable for the views and tests.
    RichEditor &richEditor() const { return *m_richEditor; }
    const QUuid &paneInstanceID() const { return m_paneInstanceID; }
    // The open note with every staged edit applied; nothing when no note is open.
    std::optional<Note> note() const;
    bool isEditorReady() const { return m_isEditorReady; }
    const std::optional<EditorDocument> &lastDocument() const { return m_lastDocument; }
    const std::optional<EditorDocument> &currentDocument() const { return m_lastDocument; }
    const QString &lastPlainText() const { return m_lastPlainText; }
    const std::optional<Note> &pendingLoad() const { return m_pendingLoad; }
    const std::optional<Date> &lastRevisionSnapshotAt() const { return m_history.lastSnapshotAt(); }
    // The update time the next save expects to find in storage.
    Date baseUpdatedAt() const;
    const QString &textEncodingName() const { return m_textEncodingName; }
    AutosaveService &autosave() const { return *m_autosave; }
    // Edits in no note and no revision yet; what SaveCoordinator::flushAll reports for the pane.
    std::optional<UnstoredEdits> unstoredEdits() const;

    // Loading and saving. The returned futures finish when the operation is done here.
    QFuture<void> load(const std::optional<QUuid> &noteID);
    QFuture<void> saveNow();
    QFuture<void> reloadFromStore();
    // Stores the pane's staged note, after any save of this pane still running.
    QFuture<void> persist();
    void commitTitle();
    void updateSVGText(const QString &svgText);
    void showError(const QString &message, std::exception_ptr cause = nullptr);
    void showError(const std::exception &error);

    // Commands, zoom, find and replace.
    void applyCommand(const QString &name, const std::optional<QVariantMap> &args = std::nullopt);
    void scrollToHeading(qint64 pos);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void setDisplayMode(PaneDisplayMode mode);
    void applyColorScheme(bool isDark);
    void toggleFind() { m_find.toggleFind(); }
    void toggleReplace() { m_find.toggleReplace(); }
    void findNext(bool backwards = false) { m_find.findNext(backwards); }
    void find(const QString &text) { m_find.find(text); }
    void replaceCurrent() { m_find.replaceCurrent(); }
    void replaceAll() { m_find.replaceAll(m_lastPlainText); }
    void toggleGoToLine() { m_find.toggleGoToLine(); }
    void goToLine() { m_find.goToLine(); }
    qsizetype characterCount() const;
    qsizetype wordCount() const;
    QString lineEndingLabel() const;
    static qsizetype countWords(const QString &text);
    static qsizetype countMatches(const QString &query, const QString &text, bool caseSensitive)
    {
        return PaneFindReplace::countMatches(query, text, caseSensitive);
    }

    // Tags, revisions and the AI assistant's hooks.
    QFuture<void> addTag(const Tag &tag) { return m_tags.add(tag); }
    QFuture<void> createAndAddTag(const QString &name) { return m_tags.createAndAdd(name); }
    QFuture<void> removeTag(const Tag &tag) { return m_tags.remove(tag); }
    QFuture<void> loadRevisions() { return m_history.load(); }
    QFuture<void> saveVersion();
    QFuture<void> restoreRevision(const NoteRevision &revision);
    // True once the revision of what the user sees is stored; a failure is shown in the pane.
    QFuture<bool> snapshotBeforeAIApply();
    // True once the new note is stored; a failure is shown in the pane.
    QFuture<bool> createNote(const QString &title, const QString &text);

    // Editor page messages.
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
    // The pane loads the page again and shows the open note there as it holds it; a page that
    // ends again before it is ready is loaded again only once the user has closed the alert.
    void editorBridgeDidEndPage(EditorBridge *bridge) override;

Q_SIGNALS:
    // Any published field changed.
    void changed();
    // This pane stored a note, restored a revision, or stored a change the page reported for a
    // document it had replaced: the note as stored (its flags, folder and trash date included).
    void noteUpdated(const Note &note);
    // This pane changed the tags of a note.
    void tagsChanged();

private:
    template <typename Field, typename Value> void assign(Field &field, Value &&value);
    template <typename T> void showFailure(const StorageOutcome<T> &outcome)
    {
        showError(outcome.errorMessage, outcome.error);
    }
    Date now() const;
    QFuture<void> flushStaged();
    // Stores the staged edits before the pane moves off them, and keeps edits another pane
    // refused as a revision; false when the pane stays where it is, or when stillWanted says
    // after the flush that the move was given up.
    QFuture<bool> leaveStaged(std::function<bool()> stillWanted);
    // The flush SaveCoordinator runs: stores the staged edits, or keeps refused ones as a
    // revision.
    QFuture<void> flushForCoordinator();
    // Runs the next step once the page has handed over every edit it had not reported yet, or
    // once the page failed to answer in time.
    QFuture<void> takePageChanges(std::function<QFuture<void>()> next);
    // Stores the staged note, or waits for the save already storing it.
    QFuture<void> storeStaged();
    // After a flush: the edits are still unstored, and not because another pane wrote first.
    bool editsFailedToStore() const;
    QFuture<bool> preserveRefusedEdits();
    QFuture<void> fetchAndApply(const std::optional<QUuid> &noteID, quint64 loadGeneration);
    // Before the pane shows another note or document: what the page reports for the document
    // it shows now goes to the open note from here on, through the closed-pane write.
    void retireOpenNote();
    PageDocument openDocument() const;
    void storeLeftBehindEdits();
    void showInPage(const EditorDocument &document, bool isOpenNote);
    void clearPane();
    void resetPerNoteState();
    void applyPrepared(const PreparedNote &prepared);
    void registerFlush();
    // Emits changed when the pane moves between saved and unsaved.
    void setStaged(std::optional<StagedEdit> edit);
    void stage(StagedEdit edit);
    QString stagedTitle() const;
    QFuture<void> finishSave(quint64 generation, const std::shared_ptr<NoteSaveChain> &chain,
                             const NoteSaveChain::Result &result);
    void adoptRecreatedNote(const Note &note);
    void endSave();
    // True once the revision is stored.
    QFuture<bool> snapshotStaged(NoteRevisionReason reason, bool movesSnapshotTime);
    QFuture<bool> snapshotTaken(NoteRevisionReason reason, bool movesSnapshotTime);
    QFuture<void> applyRestored(const StorageOutcome<PreparedNote> &outcome);

    QString m_title;
    std::optional<QString> m_errorMessage;
    std::exception_ptr m_errorCause;
    EditorSelectionState m_selection;
    bool m_externalConflict = false;
    PaneDisplayMode m_displayMode = PaneDisplayMode::edit;
    // Whole percent, so that stepping out and back lands on the same value.
    int m_zoomPercent = defaultZoomPercent;
    bool m_isShowingOutline = false;
    std::optional<QString> m_pdfPreviewURL;
    QList<HeadingOutlineItem> m_headingOutline;
    std::unique_ptr<RichEditor> m_richEditor;
    const QUuid m_paneInstanceID = QUuid::createUuid();
    // The open note as last loaded or stored; staged edits are kept apart in m_staged, which
    // holds one exactly while the pane has unsaved changes.
    std::optional<Note> m_note;
    std::optional<StagedEdit> m_staged;
    // Nothing was staged since the note was opened or restored.
    bool m_showsAppliedNote = false;
    QString m_svgText;
    bool m_isEditorReady = false;
    enum class PageRecovery { none, reloading, waitingForAlert };
    PageRecovery m_pageRecovery = PageRecovery::none;
    // The colour scheme last asked for, which a reloaded page takes again.
    std::optional<bool> m_isDark;
    std::optional<EditorDocument> m_lastDocument;
    QString m_lastPlainText;
    std::optional<Note> m_pendingLoad;
    const NoteUseCase m_noteUseCase;
    const NoteRevisionUseCase m_revisionUseCase;
    PaneAttachments m_attachments;
    std::shared_ptr<EditorClock> m_clock;
    PaneFindReplace m_find;
    PaneTags m_tags;
    PaneRevisionHistory m_history;
    std::unique_ptr<AutosaveService> m_autosave;
    const QString m_textEncodingName = QStringLiteral("UTF-8");

    UrlOpener m_urlOpener;
    // The open note's writes; every note or restored version the pane shows starts its own.
    std::shared_ptr<NoteSaveChain> m_saveChain;
    // The load number of the document the page shows, and whether it is the open note's.
    quint64 m_shownLoad = 0;
    bool m_pageShowsOpenNote = false;
    // Documents the page showed before, whose last changes may still arrive, by load number.
    QHash<quint64, PageDocument> m_replacedDocuments;
    // Counts staged edits; a finished save clears the unsaved flag only when it stored the
    // newest one.
    quint64 m_stagedGeneration = 0;
    quint64 m_submittedGeneration = 0;
    // The staged edit last kept as a conflict revision, so a second flush does not keep it again.
    quint64 m_preservedGeneration = 0;
    int m_savesInFlight = 0;
    QFuture<void> m_lastSave;
    // Counts loads, so that a load overtaken by a newer one stops.
    quint64 m_loadGeneration = 0;
};

} // namespace mossleaf
