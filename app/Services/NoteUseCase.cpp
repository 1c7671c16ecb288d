/*
 * Application-level note operations: each forwards to the note repository. When the write can
 * change the note's index row, the search index is then asked to re-index that note; setFavorite
 * and purgeTrash do not re-index. New and recreated notes get a content hash and equal creation
 * and update times before insertion. The static updatedNote helpers build the edited copy that
 * save stores, and save's timestamp overload lets callers notice a concurrent writer.
 */
#include "Services/NoteUseCase.h"

#include "Document/EditorDocument.h"
#include "Services/SearchIndexService.h"
#include "Storage/NoteRepository.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <limits>

namespace mossleaf {

NoteUseCase::NoteUseCase(std::shared_ptr<NoteRepository> noteRepository,
                         std::shared_ptr<SearchIndexService> searchIndex)
    : m_noteRepository(std::move(noteRepository)), m_searchIndex(std::move(searchIndex))
{
}

QList<Note> NoteUseCase::notes(const NoteListFilter &filter, NoteSortOrder sort) const
{
    return m_noteRepository->fetchNotes(filter, sort);
}

QList<NoteSummary> NoteUseCase::noteSummaries(const NoteListFilter &filter,
                                              NoteSortOrder sort) const
{
    return m_noteRepository->fetchNoteSummaries(filter, sort);
}

std::optional<Note> NoteUseCase::note(const QUuid &id) const
{
    return m_noteRepository->fetchNote(id);
}

Note NoteUseCase::createNote(const std::optional<QUuid> &folderID) const
{
    Note note;
    note.folderID = folderID;
    // A text note starts as the editor's JSON for empty text; its plain text keeps the Note
    // default.
    note.documentJSON = EditorDocument::fromPlainText(QString()).jsonData();
    note.kind = NoteKind::text;
    return insertNew(note);
}

Note NoteUseCase::createDiagramNote(const std::optional<QUuid> &folderID) const
{
    Note note;
    note.folderID = folderID;
    // A diagram note starts with an empty body; no diagram document is built here.
    note.documentJSON = QByteArray();
    note.kind = NoteKind::diagram;
    return insertNew(note);
}

// The hash and both timestamps are set in one place for both kinds of new note. A single Date::now
// value keeps createdAt and updatedAt equal.
Note NoteUseCase::insertNew(Note note) const
{
    note.contentHash = contentHash(note.plainText);
    const Date now = Date::now();
    note.createdAt = now;
    note.updatedAt = now;
    m_noteRepository->insert(note);
    m_searchIndex->reindexNoteAfterWrite(note.id);
    return note;
}

Note NoteUseCase::recreateNote(const Note &gone) const
{
    Note note;
    note.folderID = gone.folderID;
    note.title = gone.title;
    note.documentJSON = gone.documentJSON;
    note.plainText = gone.plainText;
    note.contentHash = contentHash(note.plainText);
    note.kind = gone.kind;
    const Date now = Date::now();
    note.createdAt = now;
    note.updatedAt = now;
    // The repository decides whether the old folder still exists, so the note is read back and
    // returned. The in-memory copy is used only when that read finds nothing.
    m_noteRepository->insertInFolderIfExists(note);
    m_searchIndex->reindexNoteAfterWrite(note.id);
    return m_noteRepository->fetchNote(note.id).value_or(note);
}

void NoteUseCase::save(const Note &note) const
{
    // Unlike the overload below, no expected update time is passed, and the re-index always
    // follows.
    m_noteRepository->update(note);
    m_searchIndex->reindexNoteAfterWrite(note.id);
}

bool NoteUseCase::save(const Note &note, Date expectedUpdatedAt) const
{
    // A refused guarded write skips the re-index, because this call changed nothing stored.
    if (!m_noteRepository->update(note, expectedUpdatedAt))
        return false;
    m_searchIndex->reindexNoteAfterWrite(note.id);
    return true;
}

void NoteUseCase::moveToTrash(const QUuid &id) const
{
    m_noteRepository->moveToTrash(id);
    m_searchIndex->reindexNoteAfterWrite(id);
}

void NoteUseCase::restoreFromTrash(const QUuid &id) const
{
    m_noteRepository->restoreFromTrash(id);
    m_searchIndex->reindexNoteAfterWrite(id);
}

void NoteUseCase::deletePermanently(const QUuid &id) const
{
    m_noteRepository->deletePermanently(id);
    // The same re-index call serves here: the index finds no live note and removes its entry.
    m_searchIndex->reindexNoteAfterWrite(id);
}

void NoteUseCase::setFavorite(const QUuid &id, bool isFavorite) const
{
    m_noteRepository->setFavorite(id, isFavorite);
}

void NoteUseCase::move(const QUuid &id, const std::optional<QUuid> &folderID) const
{
    m_noteRepository->move(id, folderID);
    m_searchIndex->reindexNoteAfterWrite(id);
}

void NoteUseCase::purgeTrash(int olderThanDays) const
{
    // Calendar days in local time, so a daylight-saving change does not shift the cutoff; the
    // offset is applied to the exact current time, which QDateTime would cut to milliseconds.
    const Date now = Date::now();
    // E.g. for 30 days at 14:05 local time, the cutoff is 14:05 thirty calendar days back. The
    // millisecond gap is added to the full-precision now. An invalid cutoff gives the lowest
    // double, so nothing is purged.
    const QDateTime today = now.toDateTime().toLocalTime();
    const QDateTime cutoff = today.addDays(-qint64(olderThanDays));
    const Date olderThan = cutoff.isValid()
                               ? now.addingSeconds(double(today.msecsTo(cutoff)) / 1000.0)
                               : Date(std::numeric_limits<double>::lowest());
    m_noteRepository->purgeTrash(olderThan);
}

Note NoteUseCase::updatedNote(const Note &note, const QString &title,
                              const EditorDocument &document, const QString &plainText)
{
    return updatedNote(note, title, document.jsonData(), plainText);
}

Note NoteUseCase::updatedNote(const Note &note, const QString &title,
                              const QByteArray &documentJSON, const QString &plainText)
{
    Note copy = note;
    copy.title = title;
    copy.documentJSON = documentJSON;
    copy.plainText = plainText;
    copy.contentHash = contentHash(plainText);
    copy.updatedAt = Date::now();
    return copy;
}

QString NoteUseCase::contentHash(const QString &plainText)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(plainText.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace mossleaf
