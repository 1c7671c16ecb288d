/*
 * Checks FolderTreeNode::tree, which turns a flat folder list into ordered roots with nested
 * children. Two helpers build bare folders and print a whole forest as one string, so each test
 * can state its expected tree in a single comparison. The tests cover sibling order, folders that
 * no chain of parents reaches, and when a node exposes its children.
 */
#include "Features/Sidebar/FolderTreeNode.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Sets only name, parent and sort index and leaves the id as Folder's default, so callers link a
// child through the parent's result.id.
Folder folder(const char *name, std::optional<QUuid> parentID = std::nullopt, qint64 sortIndex = 0)
{
    Folder result;
    result.name = QString::fromUtf8(name);
    result.parentID = parentID;
    result.sortIndex = sortIndex;
    return result;
}

// "name(child, child)" for each root, so a whole tree compares in one line.
QString shape(const QList<FolderTreeNode> &nodes)
{
    // For example, a root "home" whose child "deep" has a child "deeper" prints as
    // "home(deep(deeper))", and sibling roots are joined with ", ".
    QStringList parts;
    for (const FolderTreeNode &node : nodes) {
        QString part = node.folder.name;
        if (!node.children.isEmpty())
            part += QLatin1Char('(') + shape(node.children) + QLatin1Char(')');
        parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

TEST(FolderTreeNodeTest, SiblingsFollowSortIndexAndKeepTheListOrderOnTies)
{
    const Folder work = folder("work", std::nullopt, 1);
    const Folder home = folder("home", std::nullopt, 1);
    const Folder zebra = folder("zebra", std::nullopt, -5);
    const QList<Folder> folders{work,
                                home,
                                zebra,
                                folder("b", work.id, 2),
                                folder("a", work.id, 2),
                                folder("first", work.id, 0),
                                folder("deep", home.id)};
    QList<Folder> withGrandchild = folders;
    withGrandchild.append(folder("deeper", folders.at(6).id));

    // Roots sort ascending by sortIndex: zebra at -5 comes first, then work and home tie at 1 and
    // stay in list order. Under work, first (0) precedes b and a, which tie at 2 and keep their
    // order. Index 6 of folders is deep, so deeper nests two levels under home.
    EXPECT_EQ(shape(FolderTreeNode::tree(withGrandchild)),
              "zebra, work(first, b, a), home(deep(deeper))");
}

TEST(FolderTreeNodeTest, UnreachableFoldersAreLeftOutAndTheBuildEnds)
{
    const Folder root = folder("root");
    Folder self = folder("self");
    self.parentID = self.id;
    Folder cycleA = folder("cycleA");
    Folder cycleB = folder("cycleB", cycleA.id);
    cycleA.parentID = cycleB.id;
    const Folder orphan = folder("orphan", QUuid::createUuid());
    const Folder underOrphan = folder("underOrphan", orphan.id);
    const Folder underCycle = folder("underCycle", cycleB.id);
    // A repeated id would otherwise lead back into its own node.
    Folder twin = folder("twin", root.id);
    twin.id = root.id;

    const QList<Folder> folders{root,       self,   cycleA,
                                cycleB,     orphan, underOrphan,
                                underCycle, twin,   folder("child", root.id)};
    // Only root and its real child remain: self names itself as parent, cycleA and cycleB name
    // each other, orphan names an id absent from the list, and underOrphan and underCycle hang
    // from those. An empty input gives no roots.
    EXPECT_EQ(shape(FolderTreeNode::tree(folders)), "root(child)");
    EXPECT_TRUE(FolderTreeNode::tree({}).isEmpty());
}

TEST(FolderTreeNodeTest, OnlyANodeWithChildrenOffersThem)
{
    const Folder parent = folder("parent");
    const Folder child = folder("child", parent.id);
    const QList<FolderTreeNode> tree = FolderTreeNode::tree({parent, child});
    ASSERT_EQ(tree.size(), 1);
    EXPECT_EQ(tree.first().id(), parent.id);
    // optionalChildren holds a value only when children is non-empty, so a leaf reports no value
    // rather than an empty list.
    ASSERT_TRUE(tree.first().optionalChildren().has_value());
    EXPECT_EQ(tree.first().optionalChildren()->size(), 1);
    EXPECT_EQ(tree.first().children.first().folder, child);
    EXPECT_FALSE(tree.first().children.first().optionalChildren().has_value());
}

} // namespace
