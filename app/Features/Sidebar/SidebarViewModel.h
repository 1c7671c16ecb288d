#pragma once

#include "Features/Sidebar/FolderTreeNode.h"
#include "Features/Sidebar/SidebarSelection.h"
#include "Services/FolderUseCase.h"
#include "Services/TagUseCase.h"
#include "Storage/Folder.h"
#include "Storage/Tag.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace mossleaf {

// The state behind the sidebar: every folder (flat), every tag, what is selected and the text of
// the last failure. Edits go through the use cases on the storage thread and re-read both lists
// when they succeed; a failure only sets errorMessage, which the sidebar's alert clears.
//
// The selection never names a folder or tag that is gone: deleting a folder leaves it when it
// was that folder or one below it, and every published list that no longer holds the selected
// folder or tag turns it into all.
class SidebarViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<Folder> folders READ folders NOTIFY foldersChanged)
    Q_PROPERTY(QList<Tag> tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(SidebarSelection selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // Loads nothing until reload().
    SidebarViewModel(FolderUseCase folderUseCase, TagUseCase tagUseCase, QObject *parent = nullptr);

    // In the order the folder use case returned them.
    const QList<Folder> &folders() const { return m_folders; }
    // In the order the tag use case returned them.
    const QList<Tag> &tags() const { return m_tags; }
    const SidebarSelection &selection() const { return m_selection; }
    void setSelection(const SidebarSelection &selection);
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void clearErrorMessage();

    // Fetches folders and tags together; the folders are published as soon as they arrive,
    // before the tags. A reload overtaken by a later one publishes and reports nothing. When the
    // folders fail nothing is published; when only the tags fail the new folders stay.
    QFuture<void> reload();
    QFuture<void> reloadTags();

    // Names go to the use cases as typed: trimming and default names are theirs. Each edit
    // reloads both lists after it succeeded; the created folder or tag is not selected.
    QFuture<void> createFolder(const QString &name, const std::optional<QUuid> &parentID);
    QFuture<void> renameFolder(const QUuid &id, const QString &name);
    QFuture<void> deleteFolder(const QUuid &id);
    QFuture<void> createTag(const QString &name);
    QFuture<void> renameTag(const QUuid &id, const QString &name);
    QFuture<void> deleteTag(const QUuid &id);

    // The direct children of the parent (nullopt: the top level), smaller sortIndex first,
    // equal ones in the order of folders().
    QList<Folder> children(const std::optional<QUuid> &parentID) const;
    // Built anew from folders() on every call.
    QList<FolderTreeNode> folderTree() const;

Q_SIGNALS:
    void foldersChanged();
    void tagsChanged();
    void selectionChanged();
    // Also when the same text is reported again.
    void errorMessageChanged();

private:
    QFuture<void> editThenReload(std::function<void()> edit,
                                 std::function<void()> afterSuccess = {});
    void publishFolders(const QList<Folder> &folders);
    void publishTags(const QList<Tag> &tags);
    bool isFolderWithin(const QUuid &folderID, const QUuid &ancestorID) const;
    void present(const QString &message);

    QList<Folder> m_folders;
    QList<Tag> m_tags;
    SidebarSelection m_selection = SidebarSelection::all();
    std::optional<QString> m_errorMessage;
    FolderUseCase m_folderUseCase;
    TagUseCase m_tagUseCase;
    quint64 m_reloadGeneration = 0;
};

} // namespace mossleaf
