/*
 * Mirrors the tag list of a pane's note and changes its tag links in storage. Each add or remove
 * updates the shown list at once. change then writes the single link on the storage executor and
 * reads back the note's stored tags, which replace the list if the pane still shows that note.
 * m_noteID is checked in every completion, so results for a note the pane has left are not shown.
 * changed reports list changes, tagsChanged reports changes to stored links, and failed reports
 * errors.
 */
#include "Features/Editor/State/PaneTags.h"

#include "Services/StorageExecutor.h"

namespace mossleaf {

namespace {

// A finished future for the paths that have nothing to wait for.
QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

} // namespace

PaneTags::PaneTags(TagUseCase tagUseCase, QObject *parent)
    : QObject(parent), m_tagUseCase(std::move(tagUseCase))
{
}

void PaneTags::setNoteTags(QList<Tag> tags)
{
    // An equal list emits nothing, so reloading the same tags does not refresh views.
    if (tags == m_noteTags)
        return;
    m_noteTags = std::move(tags);
    Q_EMIT changed();
}

bool PaneTags::holds(const QUuid &tagID) const
{
    // Tags are matched by id only, so a copy of a tag with another name still counts as held.
    return std::any_of(m_noteTags.cbegin(), m_noteTags.cend(),
                       [&tagID](const Tag &tag) { return tag.id == tagID; });
}

QFuture<void> PaneTags::load(const std::optional<QUuid> &noteID)
{
    m_noteID = noteID;
    // Cleared at once, so the previous note's tags never show while the fetch runs.
    setNoteTags({});
    if (!noteID)
        return done();
    return StorageExecutor::attempt([tags = m_tagUseCase, id = *noteID] { return tags.tags(id); })
        .then(this, [this, id = *noteID](const StorageOutcome<QList<Tag>> &outcome) {
            // The note is checked before the outcome, so even a failure for a note the pane has
            // left is dropped silently.
            if (m_noteID != id)
                return;
            if (!outcome.succeeded()) {
                Q_EMIT failed(outcome.errorMessage, outcome.error);
                return;
            }
            setNoteTags(*outcome.value);
        });
}

QFuture<void> PaneTags::add(const Tag &tag)
{
    if (!m_noteID || holds(tag.id))
        return done();
    // Shown before storage confirms it; change later replaces the list with what storage holds.
    m_noteTags.append(tag);
    Q_EMIT changed();
    return change(*m_noteID, [tags = m_tagUseCase, noteID = *m_noteID, tagID = tag.id] {
        tags.linkTag(noteID, tagID);
    });
}

QFuture<void> PaneTags::createAndAdd(const QString &name)
{
    if (!m_noteID)
        return done();
    // Kept because m_noteID may name another note by the time the tag exists.
    const QUuid noteID = *m_noteID;
    // The continuation returns a future, which unwrap flattens, so the returned future finishes
    // only when the link write has.
    return StorageExecutor::attempt(
               [tags = m_tagUseCase, name] { return tags.findOrCreateTag(name); })
        .then(this,
              [this, noteID](const StorageOutcome<Tag> &outcome) {
                  if (!outcome.succeeded()) {
                      Q_EMIT failed(outcome.errorMessage, outcome.error);
                      return done();
                  }
                  // If the note is still open, add skips linking when the list already holds a tag
                  // with this id.
                  if (m_noteID == noteID)
                      return add(*outcome.value);
                  // The pane moved on meanwhile: the tag still goes to the note it was made for.
                  return change(noteID, [tags = m_tagUseCase, noteID, tagID = outcome.value->id] {
                      tags.linkTag(noteID, tagID);
                  });
              })
        .unwrap();
}

QFuture<void> PaneTags::remove(const Tag &tag)
{
    if (!m_noteID)
        return done();
    // The shown list is trimmed before storage answers. The unlink is written even when the list
    // did not hold the tag.
    if (m_noteTags.removeIf([&tag](const Tag &other) { return other.id == tag.id; }) > 0)
        Q_EMIT changed();
    return change(*m_noteID, [tags = m_tagUseCase, noteID = *m_noteID, tagID = tag.id] {
        tags.unlinkTag(noteID, tagID);
    });
}

QFuture<void> PaneTags::change(const QUuid &noteID, std::function<void()> write)
{
    // A refused write is kept apart from the outcome, so the stored tags are still read and
    // returned with it.
    struct Result
    {
        std::optional<QString> failure;
        std::exception_ptr error;
        QList<Tag> stored;
    };
    return StorageExecutor::attempt([tags = m_tagUseCase, noteID, write] {
               Result result;
               // Catching here lets the read of the stored tags run even when the link write
               // throws, so the list comes back in step with storage.
               try {
                   write();
               } catch (const std::exception &error) {
                   result.failure = StorageExecutor::messageFor(error);
                   result.error = std::current_exception();
               }
               result.stored = tags.tags(noteID);
               return result;
           })
        .then(this, [this, noteID](const StorageOutcome<Result> &outcome) {
            if (!outcome.succeeded()) {
                Q_EMIT failed(outcome.errorMessage, outcome.error);
                return;
            }
            // Shows what storage holds, also when it refused the change.
            if (m_noteID == noteID)
                setNoteTags(outcome.value->stored);
            // A refused write is reported as failed; a write that went through announces
            // tagsChanged.
            if (outcome.value->failure)
                Q_EMIT failed(*outcome.value->failure, outcome.value->error);
            else
                Q_EMIT tagsChanged();
        });
}

} // namespace mossleaf
