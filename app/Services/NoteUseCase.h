#pragma once

#include "Storage/Note.h"
#include "Storage/NoteListFilter.h"
#include "Storage/NoteSortOrder.h"
#include "Storage/NoteSummary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace mossleaf {

class NoteRepository;
class SearchIndexService;
struct EditorDocument;

// The one way the application changes notes. Every write that changes what a note's index row
// holds is followed by a re-index of that note; once the write itself has succeeded, an index
// failure is left to the index to retry and never reported as a failed write.
class NoteUseCase
{
public:
    static constexpr int defaultTrashRetentionDays = 30;

    NoteUseCase(std::shared_ptr<NoteRepository> noteRepository,
                std::shared_ptr<SearchIndexService> searchIndex);

    QList<Note> notes(const NoteListFilter &filter,
                      NoteSortOrder sort = NoteSortOrder::updatedDescending) const;
    // What the note list shows of the same notes, without their bodies.
    QList<NoteSummary> noteSummaries(const NoteListFilter &filter,
                                     NoteSortOrder sort = NoteSortOrder::updatedDescending) const;
    std::optional<Note> note(const QUuid &id) const;
    Note createNote(const std::optional<QUuid> &folderID) const;
    Note createDiagramNote(const std::optional<QUuid> &folderID) const;
    // A new note, indexed, holding the title, body and plain text of a note that no longer
    // exists; filed in that note's folder while the folder exists, otherwise in none.
    Note recreateNote(const Note &gone) const;
    void save(const Note &note) const;
    // False when another writer stored the note since expectedUpdatedAt (or it is gone).
    bool save(const Note &note, Date expectedUpdatedAt) const;
    void moveToTrash(const QUuid &id) const;
    void restoreFromTrash(const QUuid &id) const;
    void deletePermanently(const QUuid &id) const;
    void setFavorite(const QUuid &id, bool isFavorite) const;
    void move(const QUuid &id, const std::optional<QUuid> &folderID) const;
    // Deletes notes trashed before the same time of day that many calendar days ago.
    void purgeTrash(int olderThanDays = defaultTrashRetentionDays) const;

    // Copies with the new content, its hash and the current time as update time.
    static Note updatedNote(const Note &note, const QString &title, const EditorDocument &document,
                            const QString &plainText);
    static Note updatedNote(const Note &note, const QString &title, const QByteArray &documentJSON,
                            const QString &plainText);

    // SHA-256 of the UTF-8 plain text as 64 lower-case hexadecimal digits.
    static QString contentHash(const QString &plainText);

private:
    Note insertNew(Note note) const;

    std::shared_ptr<NoteRepository> m_noteRepository;
    std::shared_ptr<SearchIndexService> m_searchIndex;
};

} // namespace mossleaf
