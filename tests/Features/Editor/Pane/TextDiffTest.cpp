/*
 * Tests TextDiff::lines, which splits two texts on '\n' and returns one record per line of an edit
 * script. Each record is marked unchanged, removed or added and carries a fresh QUuid. A table
 * fixes the exact output for chosen cases. A randomized check over 3000 pairs confirms that the
 * script rebuilds both texts and is no longer than the longest common subsequence allows.
 */
#include "Features/Editor/Pane/TextDiff.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <vector>

namespace mossleaf {
namespace {

using Kind = TextDiff::Line::Kind;

// Writes a diff as one row per line, prefixed with '+', '-' or a space, and joins the rows with
// '|' so a whole result compares as one string.
QString render(const QList<TextDiff::Line> &lines)
{
    QStringList rows;
    for (const TextDiff::Line &line : lines) {
        const QChar prefix = line.kind == Kind::Added     ? QLatin1Char('+')
                             : line.kind == Kind::Removed ? QLatin1Char('-')
                                                          : QLatin1Char(' ');
        rows.append(prefix + line.text);
    }
    return rows.join(QLatin1Char('|'));
}

TEST(TextDiffTest, ComparesLinesAsTheTableShows)
{
    struct Case
    {
        QString oldText;
        QString newText;
        QString expected;
    };
    // An empty text is one empty line, so "" to "one" is a removed empty line followed by an added
    // line. Only '\n' splits lines, so "a\r" keeps its '\r' and differs from "a". Where lines
    // change, removals come before additions.
    const Case cases[] = {
        {"", "", " "},
        {"a\nb\nc", "a\nx\nc", " a|-b|+x| c"},
        {"", "one", "-|+one"},
        {"a\nb", "a\nb", " a| b"},
        {"a\nb", "a\nb\n", " a| b|+"},
        {"a\r\nb", "a\nb", "-a\r|+a| b"},
        {"a\n\nb", "a\nb", " a|-| b"},
        {"x\ny", "p\nq", "-x|-y|+p|+q"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(render(TextDiff::lines(c.oldText, c.newText)), c.expected)
            << c.oldText.toStdString() << " -> " << c.newText.toStdString();
}

TEST(TextDiffTest, EveryComputationMakesNewIdentifiers)
{
    // Two calls on the same texts each produce three lines, and all six ids must differ, so ids
    // are never reused between computations.
    const QList<TextDiff::Line> first = TextDiff::lines("a\nb", "a\nc");
    const QList<TextDiff::Line> second = TextDiff::lines("a\nb", "a\nc");
    QSet<QUuid> ids;
    for (const TextDiff::Line &line : first + second)
        ids.insert(line.id);
    EXPECT_EQ(ids.size(), first.size() + second.size());
}

// Standard dynamic-programming length of the longest common subsequence of two line lists, used as
// the reference the diff must match. table[i][j] holds the answer for the first i lines of a and
// the first j lines of b.
qsizetype longestCommonSubsequence(const QStringList &a, const QStringList &b)
{
    std::vector<std::vector<qsizetype>> table(a.size() + 1,
                                              std::vector<qsizetype>(b.size() + 1, 0));
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j)
            table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1
                                               : std::max(table[i - 1][j], table[i][j - 1]);
    }
    return table[a.size()][b.size()];
}

QString randomText(QRandomGenerator &random)
{
    // A small alphabet makes repeated lines, where edit scripts are ambiguous.
    const qsizetype count = random.bounded(0, 14);
    QStringList lines;
    for (qsizetype i = 0; i < count; ++i)
        lines.append(QString(QChar(u'a' + random.bounded(0, 4))));
    // Zero lines gives an empty string, which split still turns into one empty line, the same way
    // TextDiff reads it.
    return lines.join(QLatin1Char('\n'));
}

TEST(TextDiffTest, IsAShortestScriptThatRebuildsBothTexts)
{
    // A fixed seed makes the random cases the same on every run.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 3000; ++round) {
        const QString oldText = randomText(random);
        const QString newText = randomText(random);
        const QStringList oldLines = oldText.split(QLatin1Char('\n'));
        const QStringList newLines = newText.split(QLatin1Char('\n'));
        const QList<TextDiff::Line> lines = TextDiff::lines(oldText, newText);

        QStringList rebuiltOld;
        QStringList rebuiltNew;
        qsizetype changes = 0;
        for (const TextDiff::Line &line : lines) {
            if (line.kind != Kind::Added)
                rebuiltOld.append(line.text);
            if (line.kind != Kind::Removed)
                rebuiltNew.append(line.text);
            changes += line.kind == Kind::Unchanged ? 0 : 1;
        }
        ASSERT_EQ(rebuiltOld, oldLines) << oldText.toStdString() << " / " << newText.toStdString();
        ASSERT_EQ(rebuiltNew, newLines) << oldText.toStdString() << " / " << newText.toStdString();
        // A shortest script keeps every line of a longest common subsequence, so it makes old +
        // new - 2*LCS changes. For example, "a\nb" to "b\nc" has an LCS of 1 and needs 2 changes.
        ASSERT_EQ(changes, oldLines.size() + newLines.size() -
                               2 * longestCommonSubsequence(oldLines, newLines))
            << oldText.toStdString() << " / " << newText.toStdString();
    }
}

} // namespace
} // namespace mossleaf
