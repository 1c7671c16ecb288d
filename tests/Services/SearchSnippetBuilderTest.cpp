/*
 * Checks SearchSnippetBuilder::highlightedSnippet, which splits a text into head, match and tail
 * around the first occurrence of a query, and highlightFormat, the look of the match. Matching
 * ignores case, accents and blanks around the query but returns the text's own characters. The
 * window reaches a radius of user-perceived characters on each side, 40 by default, and marks a
 * cut end with the ellipsis. With no match or a blank query, the head holds the first hundred
 * characters with line feeds made blanks, and carries no ellipsis.
 */
#include "Services/SearchSnippetBuilder.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

using Snippet = SearchSnippetBuilder::Snippet;

struct SnippetCase
{
    const char *name;
    QString text;
    QString query;
    Snippet expected;
};

// Prints only the case name, so a failing parameter is reported by name.
void PrintTo(const SnippetCase &sample, std::ostream *out)
{
    *out << sample.name;
}

// Fifty characters on each side of the needle exceed the default radius of 40, so both ends are
// cut and marked.
const QString fifty = QString(50, QLatin1Char('a'));
const QString ellipsis = QStringLiteral("…");

class SearchSnippetBuilderCases : public testing::TestWithParam<SnippetCase>
{
};

TEST_P(SearchSnippetBuilderCases, CutsTheWindowAroundTheFirstOccurrence)
{
    const SnippetCase &sample = GetParam();
    EXPECT_EQ(SearchSnippetBuilder::highlightedSnippet(sample.text, sample.query), sample.expected);
}

// Each name becomes the test's suffix through the last argument, so names must stay unique and use
// only letters, digits and underscores. In NearTheStart the ten digits fit in the radius, so no
// ellipsis appears. In EmojiCountAsOneCharacter the 40 characters before "key" are 39 x plus the
// toned thumb, which counts as one though it spans several UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    Snippets, SearchSnippetBuilderCases,
    testing::Values(
        SnippetCase{"MatchKeepsTheTextsOwnCase", "Hello world", "WORLD ", {"Hello ", "world", ""}},
        SnippetCase{"FarFromBothEnds",
                    fifty + "needle" + fifty,
                    "needle",
                    {ellipsis + QString(40, QLatin1Char('a')), "needle",
                     QString(40, QLatin1Char('a')) + ellipsis}},
        SnippetCase{"NearTheStart", "0123456789needle", "needle", {"0123456789", "needle", ""}},
        SnippetCase{
            "QueryWithSurroundingBlanks", "one two three", "\n two\t ", {"one ", "two", " three"}},
        SnippetCase{"AccentsAreIgnoredButKept",
                    QStringLiteral("un café noir"),
                    "CAFE",
                    {"un ", QStringLiteral("café"), " noir"}},
        SnippetCase{"DecomposedAccentInTheText",
                    QStringLiteral("cafe\u0301 au lait"),
                    "cafe",
                    {"", QStringLiteral("cafe\u0301"), " au lait"}},
        SnippetCase{"HangulSyllables",
                    QStringLiteral("오늘의 회의 메모"),
                    QStringLiteral("회의"),
                    {QStringLiteral("오늘의 "), QStringLiteral("회의"), QStringLiteral(" 메모")}},
        SnippetCase{"HangulPrefixOfASyllableIsNoMatch",
                    QStringLiteral("한국어"),
                    QStringLiteral("하"),
                    {QStringLiteral("한국어"), "", ""}},
        SnippetCase{"LineFeedsAroundTheMatchBecomeBlanks",
                    "a\nb\nkey\nc\r\nd",
                    "key",
                    {"a b ", "key", " c\r d"}},
        SnippetCase{
            "LineFeedInsideTheMatchStays", "x line\none y", "line\none", {"x ", "line\none", " y"}},
        SnippetCase{"NoOccurrenceGivesTheFirstHundred",
                    QString(150, QLatin1Char('b')),
                    "zzz",
                    {QString(100, QLatin1Char('b')), "", ""}},
        SnippetCase{"ShortTextWithoutMatchComesBackWhole",
                    "first\nsecond",
                    "zzz",
                    {"first second", "", ""}},
        SnippetCase{
            "BlankQueryGivesTheFallback", "first\nsecond", " \n ", {"first second", "", ""}},
        SnippetCase{
            "EmojiCountAsOneCharacter",
            QString(45, QLatin1Char('x')) + QStringLiteral("👍🏽") + "key",
            "key",
            {ellipsis + QString(39, QLatin1Char('x')) + QStringLiteral("👍🏽"), "key", ""}}),
    [](const testing::TestParamInfo<SnippetCase> &info) { return info.param.name; });

TEST(SearchSnippetBuilder, RadiusCountsUserPerceivedCharacters)
{
    const QString text = QStringLiteral("가나다라마바사아자차카타파하");
    // A radius of 2 keeps exactly two syllables on each side, and text remains beyond both, so
    // both ends carry the ellipsis.
    EXPECT_EQ(SearchSnippetBuilder::highlightedSnippet(text, QStringLiteral("마"), 2),
              (Snippet{ellipsis + QStringLiteral("다라"), QStringLiteral("마"),
                       QStringLiteral("바사") + ellipsis}));
    // A negative radius acts like zero: nothing is kept around the match, yet both cut ends still
    // show the ellipsis.
    EXPECT_EQ(SearchSnippetBuilder::highlightedSnippet(text, QStringLiteral("마"), -5),
              (Snippet{ellipsis, QStringLiteral("마"), ellipsis}));
}

TEST(SearchSnippetBuilder, WindowNeverStartsWithHalfAFlag)
{
    // The flag is one character made of two code points; the 40 characters before "key" are the
    // flag and 39 x, so the head starts with the whole flag.
    const QString text = QStringLiteral("😀🇰🇷") + QString(39, QLatin1Char('x')) + "key";
    EXPECT_EQ(SearchSnippetBuilder::highlightedSnippet(text, "key").head,
              ellipsis + QStringLiteral("🇰🇷") + QString(39, QLatin1Char('x')));
}

TEST(SearchSnippetBuilder, FallbackCutsWholeCharacters)
{
    // 99 c and two toned thumbs make 101 characters; the fallback keeps one whole thumb and no
    // ellipsis.
    const QString text = QString(99, QLatin1Char('c')) + QStringLiteral("👍🏽👍🏽");
    EXPECT_EQ(SearchSnippetBuilder::highlightedSnippet(text, "zzz").head,
              QString(99, QLatin1Char('c')) + QStringLiteral("👍🏽"));
}

// The hundred characters are counted once line feeds are blanks, so "\r\n" counts as two.
TEST(SearchSnippetBuilder, FallbackCountsAfterLineFeedsBecomeBlanks)
{
    QString text;
    for (int line = 0; line < 60; ++line)
        text += QStringLiteral("x\r\n");
    QString expected;
    // Each "x\r\n" becomes the three characters "x\r ", so 33 of them give 99 and one more x makes
    // the hundred.
    for (int line = 0; line < 33; ++line)
        expected += QStringLiteral("x\r ");
    expected += QLatin1Char('x');
    // A null query and one that never occurs end in the same fallback.
    for (const QString &query : {QString(), QStringLiteral("zzz")})
        EXPECT_EQ(SearchSnippetBuilder::highlightedSnippet(text, query),
                  (Snippet{expected, QString(), QString()}));
}

TEST(SearchSnippetBuilder, HighlightIsTranslucentYellow)
{
    const QTextCharFormat format = SearchSnippetBuilder::highlightFormat();
    const QColor background = format.background().color();
    // The background is yellow (high red, low blue) at about 45% opacity, and the format also sets
    // its own text colour.
    EXPECT_NEAR(background.alphaF(), 0.45, 0.01);
    EXPECT_GT(background.red(), 200);
    EXPECT_LT(background.blue(), 50);
    EXPECT_TRUE(format.hasProperty(QTextFormat::ForegroundBrush));
}

} // namespace
} // namespace mossleaf
