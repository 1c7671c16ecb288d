/*
 * Tests `FileNameSanitizer::sanitize` on its own and then checks that a sanitized name opens as a
 * real file, with a few `HTMLEscape::escape` cases at the end. The parameterized cases pin down
 * the character rules. Forbidden characters become dashes, white space and format characters are
 * dropped, and leading dots are stripped. A result with nothing usable left becomes the fallback.
 * The long-text cases check that a name is cut to whole user-perceived characters under both
 * `maximumCharacters` and `maximumUtf8Bytes`.
 */
#include "Storage/FileNameSanitizer.h"
#include "Foundation/Graphemes.h"
#include "Storage/HTMLEscape.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Narrows the grapheme count to int so that `EXPECT_LE` compares it against `maximumCharacters`
// without mixing signed and unsigned types.
int graphemeCount(const QString &text)
{
    return int(Graphemes::count(text));
}

struct SanitizeCase
{
    const char *name;
    QString input;
    QString expected;
};

// GoogleTest calls this overload when it prints a parameter, so a failing case shows its name
// rather than the raw bytes of two QStrings.
void PrintTo(const SanitizeCase &c, std::ostream *out)
{
    *out << c.name;
}

class SanitizeTest : public testing::TestWithParam<SanitizeCase>
{
};

TEST_P(SanitizeTest, CleansTheName)
{
    EXPECT_EQ(FileNameSanitizer::sanitize(GetParam().input), GetParam().expected);
}

// The expected result whenever `sanitize` is called without a fallback and nothing usable is left.
const QString untitled = QStringLiteral("제목 없음");

// Some cases show the order of the steps. In ".-.-" only the leading dot goes, leaving "-.-". In
// ". note" the dot is stripped after the space has survived trimming, so the space stays. A name
// of only dashes still counts as empty, although dashes around letters are kept. A tab or line
// break inside a name is removed, not turned into a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizeTest,
    testing::Values(
        SanitizeCase{"slash and colon", "회의록/2024: 계획", "회의록-2024- 계획"},
        SanitizeCase{"each forbidden character alone", "a\\b*c?d\"e<f>g|h", "a-b-c-d-e-f-g-h"},
        SanitizeCase{"two forbidden in a row", "a//b", "a--b"},
        SanitizeCase{"only forbidden characters", "/:*?", untitled},
        SanitizeCase{"only dashes", "---", untitled}, SanitizeCase{"only dots", "...", untitled},
        SanitizeCase{"only white space", " \t\u3000 ", untitled},
        SanitizeCase{"empty", "", untitled}, SanitizeCase{"dots and dashes", ".-.-", "-.-"},
        SanitizeCase{"leading dots", "..hidden", "hidden"},
        SanitizeCase{"dot then space keeps the space", ". note", " note"},
        SanitizeCase{"dashes at the ends stay", "-draft-", "-draft-"},
        SanitizeCase{"tab between words", "hello\tworld", "helloworld"},
        SanitizeCase{"line breaks between words", "hello\r\nworld", "helloworld"},
        SanitizeCase{"format characters", "a\u200Bb\u200Dc", "abc"},
        SanitizeCase{"format character beyond the BMP", QString::fromUcs4(U"x\U000E0001y"), "xy"},
        SanitizeCase{"surrounding white space", "  \u00A0노트 제목\u2028 ", "노트 제목"},
        SanitizeCase{"NUL is removed", QString::fromUtf16(u"a\u0000b", 3), "ab"}));

TEST(FileNameSanitizerTest, ReturnsTheFallbackAsPassed)
{
    // The fallback is returned as passed, without sanitizing: "../a:b" comes back unchanged. It is
    // used only when the input yields nothing.
    EXPECT_EQ(FileNameSanitizer::sanitize("///", "첨부파일"), "첨부파일");
    EXPECT_EQ(FileNameSanitizer::sanitize("", "../a:b"), "../a:b");
    EXPECT_EQ(FileNameSanitizer::sanitize("kept", "unused"), "kept");
}

TEST(FileNameSanitizerTest, CutsLongTextsByCharactersAndBytes)
{
    struct Case
    {
        const char *name;
        QString input;
        QString expected;
    };
    // Worked limits: 200 Latin letters are cut to 150 by the character cap. Hangul syllables take
    // 3 UTF-8 bytes each, so 20 + 60×3 = 200 bytes fits exactly, while 21 + 180 = 201 drops one
    // syllable.
    const QString latin200 = QString(200, u'a');
    const QString hangul150 = QString(150, u'가');
    // "e" with a combining acute accent: one character of three UTF-8 bytes.
    const QString accented = QStringLiteral("e\u0301");
    // Three emoji joined by two zero-width joiners; once the joiners are removed, three separate
    // 4-byte characters remain.
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // In the flag case, 148 letters + 😀 + the flag + "b" make 151 characters but only 160 bytes.
    // The cut is therefore by count, and the two-code-point flag is kept whole.
    const Case cases[] = {
        {"200 Latin letters keep 150", latin200, QString(150, u'a')},
        {"150 Latin letters stay whole", QString(150, u'b'), QString(150, u'b')},
        // 150 Hangul syllables are 450 bytes: only 66 whole syllables fit in 200 bytes.
        {"150 Hangul syllables keep 66", hangul150, QString(66, u'가')},
        {"exactly 200 bytes stay whole", QString(20, u'x') + QString(60, u'가'),
         QString(20, u'x') + QString(60, u'가')},
        {"201 bytes lose the last syllable", QString(21, u'x') + QString(60, u'가'),
         QString(21, u'x') + QString(59, u'가')},
        {"combining marks stay with their letter", accented.repeated(80), accented.repeated(66)},
        // The joiners inside the cluster are format characters and are removed first.
        {"emoji joined by zero width joiners", family,
         QString::fromUcs4(U"\U0001F468\U0001F469\U0001F467")},
        {"a flag after an emoji stays whole at the cut",
         QString(148, u'a') + QStringLiteral("😀🇰🇷b"), QString(148, u'a') + QStringLiteral("😀🇰🇷")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = FileNameSanitizer::sanitize(c.input);
        EXPECT_EQ(result, c.expected);
        // Both caps are checked on every result, apart from the expected string, so a wrong
        // expectation cannot hide an overlong name.
        EXPECT_LE(result.toUtf8().size(), FileNameSanitizer::maximumUtf8Bytes);
        EXPECT_LE(graphemeCount(result), FileNameSanitizer::maximumCharacters);
    }
}

TEST(FileNameSanitizerTest, OneCharacterOverTheByteLimitGivesTheFallback)
{
    // One letter followed by 150 combining marks is a single character of 1 + 150×2 = 301 bytes.
    // No whole character fits in 200 bytes, so the fallback is returned.
    const QString overlong = QStringLiteral("a") + QString(150, QChar(0x0301));
    EXPECT_EQ(FileNameSanitizer::sanitize(overlong, "fallback"), "fallback");
}

TEST(FileNameSanitizerTest, LongKoreanTitleMakesAWritableFileThatIsFoundAgain)
{
    // Only the first 150 characters survive, all '한'. The byte cap then keeps 66 syllables, which
    // is 198 bytes, or 203 bytes with ".docx". Sanitizing the title a second time must give the
    // same name, so the written file is found again.
    const QString title = QString(300, u'한') + QStringLiteral(": 회의/요약");
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path =
        QDir(directory.path()).filePath(FileNameSanitizer::sanitize(title) + ".docx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    file.write("x");
    file.close();
    const QString lookup =
        QDir(directory.path()).filePath(FileNameSanitizer::sanitize(title) + ".docx");
    EXPECT_TRUE(QFile::exists(lookup));
}

TEST(HTMLEscapeTest, EscapesTheFourHtmlCharacters)
{
    struct Case
    {
        QString input;
        QString expected;
    };
    // Only &, <, > and " are escaped: the apostrophe stays, and an existing "&amp;" is escaped
    // again rather than being recognised.
    const Case cases[] = {
        {"a < b & \"c\"", "a &lt; b &amp; &quot;c&quot;"},
        {"&amp;", "&amp;amp;"},
        {"<p>", "&lt;p&gt;"},
        {"it's 한글", "it's 한글"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HTMLEscape::escape(c.input), c.expected);
}

} // namespace
