/*
 * Builds the sidebar's item model: three bold, unselectable section rows with the four library
 * rows under the first. rebuild() redraws the library icons and replaces the folder subtree and
 * the tag rows. Each selectable row stores its kind ordinal and, for folders and tags, its id in
 * custom roles, which selectionAt() reads back. Hashes from id to item let indexOf() and the drop
 * highlight reach a row without searching. rebuild() resets the hashes and drop target because
 * removing rows deletes their items.
 */
#include "Features/Sidebar/Views/SidebarItemModel.h"

#include "Features/Sidebar/Views/SidebarIcons.h"

#include <QFont>

namespace mossleaf {

namespace {

enum Role { kindRole = Qt::UserRole + 1, idRole };

struct LibraryRow
{
    SidebarSelection selection;
    const char *symbol;
};

// The rows must stay in the order of Kind's first four values: indexOf() uses the kind's ordinal
// as the row number.
const LibraryRow libraryRows[] = {
    {SidebarSelection::all(), "note.text"},
    {SidebarSelection::recent(), "clock"},
    {SidebarSelection::favorites(), "star"},
    {SidebarSelection::trash(), "trash"},
};

QStandardItem *selectableItem(const QString &text, const SidebarSelection &selection)
{
    auto *item = new QStandardItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setData(int(selection.kind()), kindRole);
    // Library rows get no id role, so selectionAt() reads a null QUuid for them and ignores it.
    if (selection.id())
        item->setData(*selection.id(), idRole);
    return item;
}

} // namespace

SidebarItemModel::SidebarItemModel(QObject *parent) : QStandardItemModel(parent)
{
    const QString titles[] = {QStringLiteral("라이브러리"), QStringLiteral("폴더"),
                              QStringLiteral("태그")};
    // The titles are in Section order, so m_sections[int(section)] finds each section.
    for (int section = 0; section < 3; ++section) {
        auto *item = new QStandardItem(titles[section]);
        item->setFlags(Qt::ItemIsEnabled);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        m_sections[section] = item;
        appendRow(item);
    }
    QStandardItem *library = m_sections[int(Section::library)];
    for (const LibraryRow &row : libraryRows)
        library->appendRow(selectableItem(row.selection.title(), row.selection));
}

void SidebarItemModel::rebuild(const QList<FolderTreeNode> &tree, const QList<Tag> &tags,
                               const QColor &symbolColor)
{
    // The library rows get their icons only here, so they have none until the first rebuild.
    for (const LibraryRow &row : libraryRows)
        itemFromIndex(indexOf(row.selection))
            ->setIcon(SidebarIcons::icon(QString::fromLatin1(row.symbol), symbolColor));

    // Clearing the section deletes the old items, so the pointers to them and the drop target on a
    // removed row are dropped first.
    m_folderItems.clear();
    m_tagItems.clear();
    m_dropTarget.reset();
    QStandardItem *folders = m_sections[int(Section::folders)];
    folders->removeRows(0, folders->rowCount());
    for (const FolderTreeNode &node : tree)
        appendFolder(folders, node, symbolColor);

    QStandardItem *tagSection = m_sections[int(Section::tags)];
    tagSection->removeRows(0, tagSection->rowCount());
    const QIcon tagIcon = SidebarIcons::icon(QStringLiteral("tag"), symbolColor);
    QList<QStandardItem *> tagRows;
    tagRows.reserve(tags.size());
    for (const Tag &tag : tags) {
        QStandardItem *item = selectableItem(tag.name, SidebarSelection::tag(tag.id));
        item->setIcon(tagIcon);
        m_tagItems.insert(tag.id, item);
        tagRows.append(item);
    }
    // The tag rows are added in one call after all of them are built.
    tagSection->appendRows(tagRows);
}

void SidebarItemModel::appendFolder(QStandardItem *parent, const FolderTreeNode &node,
                                    const QColor &symbolColor)
{
    QStandardItem *item = selectableItem(node.folder.name, SidebarSelection::folder(node.id()));
    item->setIcon(SidebarIcons::icon(node.folder.iconSystemName, symbolColor));
    m_folderItems.insert(node.id(), item);
    // Added before its own rows: rows added to an item outside the model never learn the model.
    parent->appendRow(item);
    // The recursion follows the tree's depth.
    for (const FolderTreeNode &child : node.children)
        appendFolder(item, child, symbolColor);
}

QModelIndex SidebarItemModel::sectionIndex(Section section) const
{
    return m_sections[int(section)]->index();
}

QModelIndex SidebarItemModel::indexOf(const SidebarSelection &selection) const
{
    switch (selection.kind()) {
    case SidebarSelection::Kind::folder:
        if (QStandardItem *item = m_folderItems.value(*selection.id()))
            return item->index();
        return {};
    case SidebarSelection::Kind::tag:
        if (QStandardItem *item = m_tagItems.value(*selection.id()))
            return item->index();
        return {};
    default:
        // For a library kind the ordinal is the row; for example, favorites is 2 and sits in the
        // third row.
        return m_sections[int(Section::library)]->child(int(selection.kind()))->index();
    }
}

std::optional<SidebarSelection> SidebarItemModel::selectionAt(const QModelIndex &index) const
{
    const QVariant kind = index.data(kindRole);
    // Section rows carry no kind role, so they give nullopt.
    if (!kind.isValid())
        return std::nullopt;
    const QUuid id = index.data(idRole).toUuid();
    switch (SidebarSelection::Kind(kind.toInt())) {
    case SidebarSelection::Kind::all:
        return SidebarSelection::all();
    case SidebarSelection::Kind::recent:
        return SidebarSelection::recent();
    case SidebarSelection::Kind::favorites:
        return SidebarSelection::favorites();
    case SidebarSelection::Kind::trash:
        return SidebarSelection::trash();
    case SidebarSelection::Kind::folder:
        return SidebarSelection::folder(id);
    case SidebarSelection::Kind::tag:
        return SidebarSelection::tag(id);
    }
    // Reached only for an ordinal outside the enum.
    return std::nullopt;
}

std::optional<QUuid> SidebarItemModel::folderAt(const QModelIndex &index) const
{
    const std::optional<SidebarSelection> selection = selectionAt(index);
    if (!selection || selection->kind() != SidebarSelection::Kind::folder)
        return std::nullopt;
    return selection->id();
}

void SidebarItemModel::setDropTarget(const std::optional<QUuid> &folderID, const QColor &accent)
{
    // An unchanged target does nothing. Otherwise the old row's highlight is cleared with an
    // invalid QVariant, and the new row is filled with the accent colour at 18% opacity. nullopt
    // only clears.
    if (folderID == m_dropTarget)
        return;
    setHighlighted(m_dropTarget, QVariant());
    m_dropTarget = folderID;
    QColor background = accent;
    background.setAlphaF(0.18f);
    setHighlighted(m_dropTarget, QBrush(background));
}

void SidebarItemModel::setHighlighted(const std::optional<QUuid> &folderID,
                                      const QVariant &background)
{
    if (!folderID)
        return;
    // An id with no row is ignored.
    if (QStandardItem *item = m_folderItems.value(*folderID))
        item->setData(background, Qt::BackgroundRole);
}

} // namespace mossleaf
