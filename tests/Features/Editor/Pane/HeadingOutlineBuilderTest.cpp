/*
 * Tests HeadingOutlineBuilder::buildTree, which turns a flat heading list into nodes that refer to
 * their parent and children by index into that same list. A heading nests under the nearest
 * earlier heading with a smaller level; when there is none, it is a root with parent -1.
 */
#include "Features/Editor/Pane/HeadingOutlineBuilder.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Makes one heading per level at position i*10 with a one-letter title, so positions are distinct
// and can be checked as node ids.
QList<HeadingOutlineItem> headings(const QList<qint64> &levels)
{
    QList<HeadingOutlineItem> items;
    for (qsizetype i = 0; i < levels.size(); ++i)
        items.append({qint64(i) * 10, levels[i], QString(QChar(char16_t(u'A' + i % 26)))});
    return items;
}

QList<qsizetype> parents(const QList<HeadingOutlineNode> &nodes)
{
    QList<qsizetype> result;
    for (const HeadingOutlineNode &node : nodes)
        result.append(node.parent);
    return result;
}

TEST(HeadingOutlineBuilderTest, NestsUnderTheNearestSmallerLevel)
{
    struct Case
    {
        QList<qint64> levels;
        QList<qsizetype> parents;
    };
    // In {3, 2, 3} the last 3 nests under the 2, the nearest smaller level, not under the first 3.
    // In the last case levels are used as they are: -1 finds nothing smaller before it and is a
    // root. Both 1000000 and 1 then go under the -1.
    const Case cases[] = {
        {{}, {}},
        {{2, 3, 3, 1, 4, 2}, {-1, 0, 0, -1, 3, 3}},
        {{3, 2, 3}, {-1, -1, 1}},
        {{1, 1, 1}, {-1, -1, -1}},
        {{0, -1, 1000000, 1}, {-1, -1, 1, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parents(HeadingOutlineBuilder::buildTree(headings(c.levels))), c.parents);
}

TEST(HeadingOutlineBuilderTest, KeepsChildrenInDocumentOrderAndItemsWhole)
{
    const QList<HeadingOutlineItem> items = headings({2, 3, 3, 1, 4, 2});
    const QList<HeadingOutlineNode> nodes = HeadingOutlineBuilder::buildTree(items);
    ASSERT_EQ(nodes.size(), 6);
    EXPECT_EQ(nodes[0].children, QList<qsizetype>({1, 2}));
    EXPECT_EQ(nodes[3].children, QList<qsizetype>({4, 5}));
    EXPECT_TRUE(nodes[1].children.isEmpty());
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(nodes[i].item, items[i]);
        EXPECT_EQ(nodes[i].id(), items[i].pos);
    }
}

TEST(HeadingOutlineBuilderTest, BuildsAHundredThousandRisingLevelsWithoutRecursion)
{
    QList<qint64> levels;
    for (qint64 level = 1; level <= 100000; ++level)
        levels.append(level);
    const QList<HeadingOutlineNode> nodes = HeadingOutlineBuilder::buildTree(headings(levels));
    ASSERT_EQ(nodes.size(), 100000);
    // Each heading's parent is the one just before it, so the last node, index 99999, has parent
    // 99998, in a chain 100000 deep.
    EXPECT_EQ(nodes.last().parent, 99998);
    EXPECT_EQ(nodes.first().children, QList<qsizetype>({1}));
}

} // namespace
} // namespace mossleaf
