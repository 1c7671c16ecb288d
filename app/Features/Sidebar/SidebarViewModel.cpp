/*
 * Keeps the sidebar's folders, tags, selection and last error message. Every storage call runs
 * through StorageExecutor::attempt and continues on this object's thread through then(this, …).
 * Edits share editThenReload: on failure the message is presented; on success an optional
 * follow-up adjusts the selection and a full reload runs. A generation counter lets only the
 * newest reload publish. Each publish resets the selection to all when the new list lacks the
 * selected folder or tag.
 */
#include "Features/Sidebar/SidebarViewModel.h"

#include "Services/StorageExecutor.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

namespace mossleaf {

namespace {

QFuture<void> done()
{
    // An already finished future, so the failure branch of editThenReload has the same type as the
    // reload branch for unwrap().
    return QtFuture::makeReadyFuture();
}

// Whether the selection is of the kind and names none of the records.
template <typename Record>
bool selectsMissing(const SidebarSelection &selection, SidebarSelection::Kind kind,
                    const QList<Record> &records)
{
    // Checked only for the given kind, which always carries an id, so *selection.id() is set; an
    // empty record list counts as missing.
    return selection.kind() == kind &&
           std::none_of(records.cbegin(), records.cend(), [&selection](const Record &record) {
               return record.id == *selection.id();
           });
}

} // namespace

SidebarViewModel::SidebarViewModel(FolderUseCase folderUseCase, TagUseCase tagUseCase,
                                   QObject *parent)
    : QObject(parent), m_folderUseCase(std::move(folderUseCase)),
      m_tagUseCase(std::move(tagUseCase))
{
}

void SidebarViewModel::setSelection(const SidebarSelection &selection)
{
    // Setting an equal selection emits nothing.
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void SidebarViewModel::clearErrorMessage()
{
    // Emits only when a message was actually cleared.
    if (!m_errorMessage)
        return;
    m_errorMessage.reset();
    Q_EMIT errorMessageChanged();
}

QFuture<void> SidebarViewModel::reload()
{
    // Each call takes a newer number; for example, reload A gets 1 and B gets 2, so when A's
    // results arrive m_reloadGeneration is 2 and A publishes and reports nothing.
    const quint64 generation = ++m_reloadGeneration;
    // Both are queued at once; the storage thread runs them one after the other.
    QFuture<StorageOutcome<QList<Folder>>> foldersFetch =
        StorageExecutor::attempt([folders = m_folderUseCase] { return folders.folders(); });
    QFuture<StorageOutcome<QList<Tag>>> tagsFetch =
        StorageExecutor::attempt([tags = m_tagUseCase] { return tags.allTags(); });
    return foldersFetch
        .then(this,
              [this, generation, tagsFetch](const StorageOutcome<QList<Folder>> &folders) mutable {
                  if (folders.succeeded() && generation == m_reloadGeneration)
                      publishFolders(*folders.value);
                  // A folder failure is reported only once the tag fetch has finished too.
                  return tagsFetch.then(
                      this, [this, generation, folders](const StorageOutcome<QList<Tag>> &tags) {
                          if (generation != m_reloadGeneration)
                              return;
                          // A folder failure wins over a tag failure; the new tags are published
                          // only when both fetches succeeded.
                          if (!folders.succeeded())
                              present(folders.errorMessage);
                          else if (!tags.succeeded())
                              present(tags.errorMessage);
                          else
                              publishTags(*tags.value);
                      });
              })
        .unwrap();
}

QFuture<void> SidebarViewModel::reloadTags()
{
    // Carries no generation, so its result is published or reported whatever reloads are in
    // flight.
    return StorageExecutor::attempt([tags = m_tagUseCase] { return tags.allTags(); })
        .then(this, [this](const StorageOutcome<QList<Tag>> &tags) {
            if (tags.succeeded())
                publishTags(*tags.value);
            else
                present(tags.errorMessage);
        });
}

QFuture<void> SidebarViewModel::createFolder(const QString &name,
                                             const std::optional<QUuid> &parentID)
{
    return editThenReload(
        [folders = m_folderUseCase, name, parentID] { folders.createFolder(name, parentID); });
}

QFuture<void> SidebarViewModel::renameFolder(const QUuid &id, const QString &name)
{
    return editThenReload(
        [folders = m_folderUseCase, id, name] { folders.renameFolder(id, name); });
}

QFuture<void> SidebarViewModel::deleteFolder(const QUuid &id)
{
    return editThenReload([folders = m_folderUseCase, id] { folders.deleteFolder(id); },
                          [this, id] {
                              // The subfolders went with it, so a selected one is gone too.
                              const std::optional<QUuid> &selected = m_selection.id();
                              // This runs before reload replaces m_folders, so the deleted folder
                              // and its subfolders can still be walked from the selected one.
                              if (m_selection.kind() == SidebarSelection::Kind::folder &&
                                  isFolderWithin(*selected, id))
                                  setSelection(SidebarSelection::all());
                          });
}

QFuture<void> SidebarViewModel::createTag(const QString &name)
{
    return editThenReload([tags = m_tagUseCase, name] { tags.createTag(name); });
}

QFuture<void> SidebarViewModel::renameTag(const QUuid &id, const QString &name)
{
    return editThenReload([tags = m_tagUseCase, id, name] { tags.renameTag(id, name); });
}

QFuture<void> SidebarViewModel::deleteTag(const QUuid &id)
{
    return editThenReload([tags = m_tagUseCase, id] { tags.deleteTag(id); },
                          [this, id] {
                              // Compares the whole selection, so a folder with the same id is left
                              // selected.
                              if (m_selection == SidebarSelection::tag(id))
                                  setSelection(SidebarSelection::all());
                          });
}

QList<Folder> SidebarViewModel::children(const std::optional<QUuid> &parentID) const
{
    QList<Folder> result;
    // copy_if keeps the order of m_folders, so the stable sort then breaks sortIndex ties by that
    // order.
    std::copy_if(m_folders.cbegin(), m_folders.cend(), std::back_inserter(result),
                 [&parentID](const Folder &folder) { return folder.parentID == parentID; });
    std::stable_sort(result.begin(), result.end(),
                     [](const Folder &a, const Folder &b) { return a.sortIndex < b.sortIndex; });
    return result;
}

QList<FolderTreeNode> SidebarViewModel::folderTree() const
{
    return FolderTreeNode::tree(m_folders);
}

QFuture<void> SidebarViewModel::editThenReload(std::function<void()> edit,
                                               std::function<void()> afterSuccess)
{
    // The edit returns nothing, so its outcome carries std::monostate.
    return StorageExecutor::attempt(std::move(edit))
        .then(this,
              [this, afterSuccess =
                         std::move(afterSuccess)](const StorageOutcome<std::monostate> &outcome) {
                  if (!outcome.succeeded()) {
                      present(outcome.errorMessage);
                      return done();
                  }
                  // Runs only after a successful edit and before the reload, while the old lists
                  // are still in place.
                  if (afterSuccess)
                      afterSuccess();
                  // The returned future finishes only when this reload has finished.
                  return reload();
              })
        .unwrap();
}

void SidebarViewModel::publishFolders(const QList<Folder> &folders)
{
    // The selection is changed before the list is replaced, so selectionChanged is emitted before
    // foldersChanged.
    if (selectsMissing(m_selection, SidebarSelection::Kind::folder, folders))
        setSelection(SidebarSelection::all());
    m_folders = folders;
    Q_EMIT foldersChanged();
}

void SidebarViewModel::publishTags(const QList<Tag> &tags)
{
    if (selectsMissing(m_selection, SidebarSelection::Kind::tag, tags))
        setSelection(SidebarSelection::all());
    m_tags = tags;
    Q_EMIT tagsChanged();
}

bool SidebarViewModel::isFolderWithin(const QUuid &folderID, const QUuid &ancestorID) const
{
    // A folder missing from the map yields nullopt from value(), which ends the walk.
    QHash<QUuid, std::optional<QUuid>> parentOf;
    for (const Folder &folder : m_folders)
        parentOf.insert(folder.id, folder.parentID);
    QSet<QUuid> visited;
    std::optional<QUuid> current = folderID;
    // The visited set ends the walk on a parent cycle.
    while (current && !visited.contains(*current)) {
        // A folder counts as within itself; for example, with C under B under A, isFolderWithin(C,
        // A) visits C, then B, then A and returns true.
        if (*current == ancestorID)
            return true;
        visited.insert(*current);
        current = parentOf.value(*current);
    }
    return false;
}

void SidebarViewModel::present(const QString &message)
{
    // Emits even when the same text is reported again.
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

} // namespace mossleaf
