#pragma once

#include "Document/EditorDocument.h"
#include "Features/Editor/Bridge/EditorBridgeDelegate.h"
#include "Features/Editor/Bridge/EditorSelectionState.h"
#include "Features/Editor/Bridge/HeadingOutlineItem.h"
#include "Features/Editor/State/PaneDisplayMode.h"
#include "Foundation/Date.h"
#include "Services/NoteRevisionUseCase.h"
#include "Services/NoteUseCase.h"
#include "Services/TagUseCase.h"
#include "Storage/AttachmentStorage.h"
#include "Storage/Note.h"
#include "Storage/NoteRevision.h"
#include "Storage/Tag.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

class AutosaveService;
class RichEditor;
template <typename T> struct StorageOutcome;

// The state of one editor pane: the open note, what the editor page last reported, the flags
// behind the pane's bars and sheets, and the road of every edit into storage. Lives on the GUI
// thread; storage work runs on the storage thread and its results come back here.
//
// Every edit is staged at once and stored after a 600 ms pause, or at once on saveNow. Saves
// of one pane never overlap and each expects the update time of the write before it, so a pane
// only ever conflicts with another writer. Opening a note or restoring a revision changes
// nothing in storage until the user edits.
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
    using Clock = std::function<Date()>;
    // Hands a link or a file to the desktop; the default is QDesktopServices::openUrl.
    using UrlOpener = std::function<bool(const QUrl &url)>;

    static constexpr int defaultZoomPercent = 100;
    static constexpr int minimumZoomPercent = 50;
    static constexpr int maximumZoomPercent = 200;
    static constexpr int zoomStepPercent = 10;

    // Takes ownership of the editor page and becomes its delegate.
    EditorViewModel(NoteUseCase noteUseCase, TagUseCase tagUseCase,
                    NoteRevisionUseCase revisionUseCase, std::unique_ptr<RichEditor> richEditor,
                    AttachmentStorage attachmentStorage, QObject *parent = nullptr);
    // Edits still waiting for their pause are stored all the same; SaveCoordinator::flushAll
    // waits for that write.
    ~EditorViewModel() override;

    void setClock(Clock clock);
    void setUrlOpener(UrlOpener opener);

    // Published state.
    const QString &title() const { return m_title; }
    // The title field's text; commitTitle stages it.
    void setTitle(const QString &title);
    bool isSaving() const { return m_savesInFlight > 0; }
    bool hasUnsavedChanges() const { return m_staged.has_value(); }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString> &message);
    const EditorSelectionState &selection() const { return m_selection; }
    const QList<Tag> &noteTags() const { return m_noteTags; }
    const QList<NoteRevision> &revisions() const { return m_revisions; }
    bool externalConflict() const { return m_externalConflict; }
    PaneDisplayMode displayMode() const { return m_displayMode; }
    double zoomLevel() const { return m_zoomPercent / 100.0; }
    int zoomPercent() const { return m_zoomPercent; }
    bool isShowingFind() const { return m_isShowingFind; }
    void setShowingFind(bool showing);
    const QString &findQuery() const { return m_findQuery; }
    void setFindQuery(const QString &query);
    bool findHasNoMatch() const { return m_findHasNoMatch; }
    bool isShowingReplace() const { return m_isShowingReplace; }
    void setShowingReplace(bool showing);
    const QString &replaceText() const { return m_replaceText; }
    void setReplaceText(const QString &text);
    bool findCaseSensitive() const { return m_findCaseSensitive; }
    void setFindCaseSensitive(bool caseSensitive);
    const std::optional<QString> &findStatusMessage() const { return m_findStatusMessage; }
    bool isShowingOutline() const { return m_isShowingOutline; }
    void setShowingOutline(bool showing);
    bool isShowingGoToLine() const { return m_isShowingGoToLine; }
    void setShowingGoToLine(bool showing);
    const QString &goToLineInput() const { return m_goToLineInput; }
    void setGoToLineInput(const QString &input);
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
    const std::optional<Date> &lastRevisionSnapshotAt() const { return m_lastRevisionSnapshotAt; }
    // The update time the next save expects to find in storage.
    Date baseUpdatedAt() const;
    const QString &textEncodingName() const { return m_textEncodingName; }
    AutosaveService &autosave() const { return *m_autosave; }

    // Installed by the main window; the pane only calls them.
    std::function<void(const Note &note)> onNoteUpdated;
    std::function<void()> onTagsChanged;

    // Loading and saving. The returned futures finish when the operation is done here.
    QFuture<void> load(const std::optional<QUuid> &noteID);
    QFuture<void> saveNow();
    QFuture<void> reloadFromStore();
    // Stores the pane's staged note, after any save of this pane still running.
    QFuture<void> persist();
    void commitTitle();
    void updateSVGText(const QString &svgText);
    void showError(const QString &message);
    void showError(const std::exception &error);

    // Commands, zoom, find and replace.
    void applyCommand(const QString &name, const std::optional<QVariantMap> &args = std::nullopt);
    void scrollToHeading(qint64 pos);
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void setDisplayMode(PaneDisplayMode mode);
    void applyColorScheme(bool isDark);
    void toggleFind();
    void toggleReplace();
    void findNext(bool backwards = false);
    void find(const QString &text);
    void replaceCurrent();
    void replaceAll();
    void toggleGoToLine();
    void goToLine();
    qsizetype characterCount() const;
    qsizetype wordCount() const;
    QString lineEndingLabel() const;
    static qsizetype countWords(const QString &text);
    static qsizetype countMatches(const QString &query, const QString &text, bool caseSensitive);

    // Tags, revisions and the AI assistant's hooks.
    QFuture<void> addTag(const Tag &tag);
    QFuture<void> createAndAddTag(const QString &name);
    QFuture<void> removeTag(const Tag &tag);
    QFuture<void> loadRevisions();
    QFuture<void> saveVersion();
    QFuture<void> restoreRevision(const NoteRevision &revision);
    QFuture<void> snapshotBeforeAIApply();
    QFuture<void> createNote(const QString &title, const QString &text);

    // Editor page messages.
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

Q_SIGNALS:
    // Any published field changed.
    void changed();

public:
    // What a staged edit replaces in the note; the note itself is built when it is stored, off
    // the GUI thread.
    struct StagedEdit
    {
        QString title;
        std::optional<EditorDocument> document;
        QByteArray svgBytes;
        QString plainText;
    };
    // A note as the pane applies it: the body decoded (or rebuilt from the plain text) off the
    // GUI thread.
    struct PreparedNote
    {
        Note note;
        std::optional<EditorDocument> document;
        bool bodyDecoded = true;
        QString svgText;
    };
    struct SaveChain;

private:
    template <typename Field, typename Value> void assign(Field &field, Value &&value);
    Date now() const;
    QFuture<void> flushStaged();
    // Stores the staged edits before the pane moves off them, and keeps edits another pane
    // refused as a revision; false when the pane stays where it is, or when stillWanted says
    // after the flush that the move was given up.
    QFuture<bool> leaveStaged(std::function<bool()> stillWanted);
    // Stores staged edits of a note the pane is leaving, outside the pane's own save chain
    // results; a refused write is kept as a revision, since nobody is left to resolve it.
    void storeLeftBehindEdits();
    // Runs the next step once the page has handed over every edit it had not reported yet.
    QFuture<void> takePageChanges(std::function<QFuture<void>()> next);
    // Stores the staged note, or waits for the save already storing it.
    QFuture<void> storeStaged();
    // After a flush: the edits are still unstored, and not because another pane wrote first.
    bool editsFailedToStore() const;
    QFuture<bool> preserveRefusedEdits();
    void searchPage(const QString &text, bool backwards, bool caseSensitive);
    QFuture<void> fetchAndApply(const std::optional<QUuid> &noteID, quint64 loadGeneration);
    void clearPane();
    void resetPerNoteState();
    void applyPrepared(const PreparedNote &prepared, bool isLoad);
    QFuture<void> loadTags(const QUuid &noteID, quint64 loadGeneration);
    void registerFlush();
    // Emits changed when the pane moves between saved and unsaved.
    void setStaged(std::optional<StagedEdit> edit);
    void stage(StagedEdit edit);
    QString stagedTitle() const;
    QFuture<void> finishSave(quint64 generation, bool written, const Note &stored);
    void endSave();
    QFuture<void> takePeriodicSnapshotIfNeeded(const Note &stored);
    bool tagsEditable();
    QFuture<void> saveTags(const QUuid &noteID);
    QFuture<void> snapshotStaged(NoteRevisionReason reason, bool movesSnapshotTime);
    QFuture<void> snapshotTaken(NoteRevisionReason reason, bool movesSnapshotTime);
    QFuture<void> applyRestored(const StorageOutcome<PreparedNote> &outcome);

    QString m_title;
    std::optional<QString> m_errorMessage;
    EditorSelectionState m_selection;
    QList<Tag> m_noteTags;
    QList<NoteRevision> m_revisions;
    bool m_externalConflict = false;
    PaneDisplayMode m_displayMode = PaneDisplayMode::edit;
    // Whole percent, so that stepping out and back lands on the same value.
    int m_zoomPercent = defaultZoomPercent;
    bool m_isShowingFind = false;
    QString m_findQuery;
    bool m_findHasNoMatch = false;
    bool m_isShowingReplace = false;
    QString m_replaceText;
    bool m_findCaseSensitive = false;
    std::optional<QString> m_findStatusMessage;
    bool m_isShowingOutline = false;
    bool m_isShowingGoToLine = false;
    QString m_goToLineInput;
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
    std::optional<EditorDocument> m_lastDocument;
    QString m_lastPlainText;
    std::optional<Note> m_pendingLoad;
    std::optional<Date> m_lastRevisionSnapshotAt;
    const NoteUseCase m_noteUseCase;
    const TagUseCase m_tagUseCase;
    const NoteRevisionUseCase m_revisionUseCase;
    const AttachmentStorage m_attachmentStorage;
    std::unique_ptr<AutosaveService> m_autosave;
    const QString m_textEncodingName = QStringLiteral("UTF-8");

    Clock m_clock;
    UrlOpener m_urlOpener;
    // Shared with the storage thread: the expected update time moves with each write there.
    std::shared_ptr<SaveChain> m_saveChain;
    // Counts staged edits; a finished save clears the unsaved flag only when it stored the
    // newest one.
    quint64 m_stagedGeneration = 0;
    quint64 m_submittedGeneration = 0;
    int m_savesInFlight = 0;
    QFuture<void> m_lastSave;
    // Counts loads, so that a load overtaken by a newer one stops.
    quint64 m_loadGeneration = 0;
    bool m_tagsLoaded = false;
};

} // namespace mossleaf
