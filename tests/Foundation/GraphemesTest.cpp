/*
 * Checks Graphemes' cluster boundaries, count and endOf cut on UTF-16 text. The cases cover flags
 * made of regional indicator pairs after other clusters, odd runs, combining marks, emoji
 * sequences, decomposed Hangul and CRLF.
 */
#include "Foundation/Graphemes.h"

#include "QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using mossleaf::Graphemes;

namespace {

// Splits the text at each offset from Graphemes::boundaries, taking each one as the end of a
// cluster, so the last offset reaches the text's length. Empty text gives an empty list.
QStringList clusters(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    for (const qsizetype end : Graphemes::boundaries(text)) {
        result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

struct ClusterCase
{
    const char *name;
    QString text;
    QStringList expected;
};

class GraphemeClusters : public testing::TestWithParam<ClusterCase>
{
};

TEST_P(GraphemeClusters, PairRegionalIndicatorsFromTheStartOfTheirRun)
{
    const ClusterCase &test = GetParam();
    EXPECT_EQ(clusters(test.text), test.expected);
    EXPECT_EQ(Graphemes::count(test.text), test.expected.size());
}

// In "OddRunKeepsTheLastAlone", indicators pair up from the start of their run, so the third of
// three stays a cluster of its own. The parameter names become the test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphemeClusters,
    testing::Values(ClusterCase{"FlagAfterEmoji",
                                QStringLiteral("😀🇰🇷"),
                                {QStringLiteral("😀"), QStringLiteral("🇰🇷")}},
                    ClusterCase{"TwoFlagsAfterEmoji",
                                QStringLiteral("😀🇰🇷🇯🇵"),
                                {QStringLiteral("😀"), QStringLiteral("🇰🇷"), QStringLiteral("🇯🇵")}},
                    ClusterCase{"FlagAfterSymbol",
                                QStringLiteral("©🇰🇷"),
                                {QStringLiteral("©"), QStringLiteral("🇰🇷")}},
                    ClusterCase{"FlagWithMarkAfterEmoji",
                                QStringLiteral("😀🇰🇷\u0301"),
                                {QStringLiteral("😀"), QStringLiteral("🇰🇷\u0301")}},
                    ClusterCase{"OddRunKeepsTheLastAlone",
                                QStringLiteral("🇰🇷🇯🇵🇺"),
                                {QStringLiteral("🇰🇷"), QStringLiteral("🇯🇵"), QStringLiteral("🇺")}},
                    ClusterCase{"LoneIndicatorAfterEmoji",
                                QStringLiteral("😀🇰"),
                                {QStringLiteral("😀"), QStringLiteral("🇰")}},
                    ClusterCase{"FlagsAfterLetter",
                                QStringLiteral("a🇰🇷🇯🇵b"),
                                {QStringLiteral("a"), QStringLiteral("🇰🇷"), QStringLiteral("🇯🇵"),
                                 QStringLiteral("b")}},
                    ClusterCase{"EmojiSequencesStayWhole",
                                QStringLiteral("👍🏽👨‍👩‍👧한글"),
                                {QStringLiteral("👍🏽"), QStringLiteral("👨‍👩‍👧"),
                                 QStringLiteral("한"), QStringLiteral("글")}},
                    ClusterCase{"DecomposedHangulAndCrLf",
                                QStringLiteral("\u1112\u1161\u11AB\r\nx"),
                                {QStringLiteral("\u1112\u1161\u11AB"), QStringLiteral("\r\n"),
                                 QStringLiteral("x")}},
                    ClusterCase{"Empty", QString(), {}}),
    [](const testing::TestParamInfo<ClusterCase> &info) { return info.param.name; });

TEST(Graphemes, EndOfCutsAfterWholeClusters)
{
    const QString text = QStringLiteral("😀🇰🇷🇯🇵");
    // 😀 takes 2 UTF-16 units and each flag 4, so one cluster ends at 2 and two end at 2 + 4 = 6.
    // Three clusters reach the end of the text, and that gives −1, as a count of 0 on empty text
    // does. A count of 0 on non-empty text gives 0.
    EXPECT_EQ(Graphemes::endOf(text, 1), 2);
    EXPECT_EQ(Graphemes::endOf(text, 2), 6);
    EXPECT_EQ(Graphemes::endOf(text, 3), -1);
    EXPECT_EQ(Graphemes::endOf(text, 0), 0);
    EXPECT_EQ(Graphemes::endOf(QString(), 0), -1);
}

} // namespace
