#pragma once

#include "Features/NoteList/NoteSummaryListModel.h"
#include "Features/NoteList/SearchHitListModel.h"
#include "Services/NoteUseCase.h"
#include "Services/SearchFilters.h"
#include "Services/SearchUseCase.h"
#include "Services/TagUseCase.h"
#include "Storage/NoteListFilter.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

class DebounceTimer;
class NoteListStore;
struct NoteBatchOutcome;

// The state behind the note list column of one main window: the notes of the sidebar's
// selection, the selected note, the last failure's text, the search and the selection mode.
// Lives on the GUI thread; storage work runs on the storage thread and comes back here.
//
// Only the newest load and the newest search publish: one overtaken by a later call changes
// nothing when it finishes, success or failure. Operations on several notes leave every note
// whose storage call failed listed as it was.
class NoteListViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds searchDelay{200};

    NoteListViewModel(NoteUseCase noteUseCase, TagUseCase tagUseCase, SearchUseCase searchUseCase,
                      QObject *parent = nullptr);
    NoteListViewModel(std::unique_ptr<NoteListStore> store,
                      std::unique_ptr<DebounceTimer> searchTimer, QObject *parent = nullptr);
    ~NoteListViewModel() override;

    const QList<NoteSummary> &notes() const { return m_notes.notes(); }
    NoteSummaryListModel *notesModel() { return &m_notes; }
    const std::optional<QUuid> &selectedNoteID() const { return m_selectedNoteID; }
    void setSelectedNoteID(const std::optional<QUuid> &id);
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString> &message);
    // The search field's text as typed; the view runs the search on its change.
    const QString &searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    const QList<SearchHit> &searchResults() const { return m_searchResults.hits(); }
    SearchHitListModel *searchResultsModel() { return &m_searchResults; }
    const SearchFilters &searchFilters() const { return m_searchFilters; }
    void setSearchFilters(const SearchFilters &filters);
    bool isSelecting() const { return m_isSelecting; }
    const QSet<QUuid> &checkedNoteIDs() const { return m_checkedNoteIDs; }
    // The filter of the latest load call.
    const NoteListFilter &currentFilter() const { return m_currentFilter; }
    // The trimmed query is not empty.
    bool isSearching() const;

    // Called once after a permanent deletion removed tags.
    std::function<void()> onTagsChanged;

    // Each returned future finishes once the operation's state is published here.
    QFuture<void> load(const NoteListFilter &filter);
    // The new note's id, nothing after a failure.
    QFuture<std::optional<QUuid>> createNote(const std::optional<QUuid> &folderID);
    QFuture<std::optional<QUuid>> createSVGViewerNote(const std::optional<QUuid> &folderID);
    // Replaces the listed copy in place; an unlisted note is not added.
    void replaceNote(const Note &note);
    QFuture<void> toggleFavorite(const NoteSummary &note);
    QFuture<void> moveNotes(const QSet<QUuid> &ids, const std::optional<QUuid> &folderID);
    void handleError(const QString &message);

    QFuture<void> moveToTrash(const NoteSummary &note);
    QFuture<void> restore(const NoteSummary &note);
    // Also removes the note's tags that no remaining note carries.
    QFuture<void> deletePermanently(const NoteSummary &note);

    void toggleSelectionMode();
    void toggleChecked(const QUuid &id);
    void selectAll();
    void clearChecked();
    QFuture<void> deleteCheckedNotes(bool permanently);

    // Drops the waiting or running search and, for a non-blank query, searches after the
    // search delay with the query and filters of this moment.
    void runSearch();
    void clearSearch();

Q_SIGNALS:
    void selectedNoteIDChanged();
    void errorMessageChanged();
    void searchQueryChanged();
    void searchResultsChanged();
    void searchFiltersChanged();
    void isSelectingChanged();
    void checkedNoteIDsChanged();

private:
    QFuture<std::optional<QUuid>> create(const std::optional<QUuid> &folderID, NoteKind kind);
    // Removes notes from the list; a removed selected note hands the selection to the first
    // note left.
    void removeListed(const QSet<QUuid> &ids);
    // Takes the note out of the list once its storage call succeeded.
    QFuture<void> removeWhenStored(const QUuid &id, QFuture<NoteBatchOutcome> stored);
    QFuture<NoteBatchOutcome> deletePermanently(const QList<QUuid> &ids);
    void setSelecting(bool isSelecting);
    void setCheckedNoteIDs(const QSet<QUuid> &ids);

    std::unique_ptr<NoteListStore> m_store;
    std::unique_ptr<DebounceTimer> m_searchTimer;
    NoteSummaryListModel m_notes;
    SearchHitListModel m_searchResults;
    std::optional<QUuid> m_selectedNoteID;
    std::optional<QString> m_errorMessage;
    QString m_searchQuery;
    SearchFilters m_searchFilters;
    bool m_isSelecting = false;
    QSet<QUuid> m_checkedNoteIDs;
    NoteListFilter m_currentFilter = NoteListFilter::all();
    quint64 m_loadGeneration = 0;
    quint64 m_searchGeneration = 0;
};

} // namespace mossleaf
