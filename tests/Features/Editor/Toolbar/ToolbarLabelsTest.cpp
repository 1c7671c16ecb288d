/*
 * Table-driven checks of the label and font-size helpers that title the toolbar's menus and read
 * custom sizes. Each case pairs one input with the exact expected output. SCOPED_TRACE tags each
 * failure with its input, printing "(absent)" for a missing value. The cases pin the edges: which
 * digits count, where the 64-bit range ends, and when the fallback title is used.
 */
#include "Features/Editor/Toolbar/ToolbarLabels.h"
#include "Features/Editor/Toolbar/FontSizes.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

using Text = std::optional<QString>;

TEST(ToolbarLabelsTest, FontSizeTitleTakesTheLeadingWholeNumber)
{
    // Only ASCII digits at the very start count, and the number stops at the first other
    // character, so "22.5pt" gives 22 and "1.5em" gives 1. 9223372036854775807 is the largest
    // qint64 and still passes, but one more overflows and falls back to "크기". Signs, leading
    // blanks, non-ASCII digits, words, empty text and a missing value fall back too.
    const std::pair<Text, const char *> cases[] = {
        {"22pt", "22pt"},
        {"22px", "22pt"},
        {"22.5pt", "22pt"},
        {"1.5em", "1pt"},
        {"0px", "0pt"},
        {"9223372036854775807px", "9223372036854775807pt"},
        {"9223372036854775808px", "크기"},
        {"99999999999999999999999pt", "크기"},
        {"22½pt", "크기"},
        {"٢٢px", "크기"},
        {"２２px", "크기"},
        {"-5px", "크기"},
        {"+5px", "크기"},
        {" 22pt", "크기"},
        {"medium", "크기"},
        {"", "크기"},
        {std::nullopt, "크기"},
    };
    for (const auto &[fontSize, title] : cases) {
        SCOPED_TRACE(fontSize.value_or("(absent)").toStdString());
        EXPECT_EQ(ToolbarLabels::fontSizeMenuTitle(fontSize), QString::fromUtf8(title));
    }
    EXPECT_EQ(ToolbarLabels::currentFontSize(QStringLiteral("18pt")), 18);
    EXPECT_EQ(ToolbarLabels::currentFontSize(std::nullopt), std::nullopt);
}

TEST(ToolbarLabelsTest, FontFamilyNameIsTheFirstUnquotedEntry)
{
    // The first non-empty comma-separated entry is trimmed and unquoted. A value with no such
    // entry, like ",,,", is shown as it stands, while a blank quoted name falls back to "글꼴".
    // Apostrophes inside a name are kept.
    const std::pair<Text, const char *> cases[] = {
        {R"("Noto Sans KR", Arial, sans-serif)", "Noto Sans KR"},
        {"'Georgia'", "Georgia"},
        {",,Arial, serif", "Arial"},
        {",,,", ",,,"},
        {"\" \"", "글꼴"},
        {"  ' Menlo '  ", "Menlo"},
        {"Ma'am Sans", "Ma'am Sans"},
        {"\");alert(1);//", ");alert(1);//"},
        {"", "글꼴"},
        {std::nullopt, "글꼴"},
    };
    for (const auto &[family, name] : cases) {
        SCOPED_TRACE(family.value_or("(absent)").toStdString());
        EXPECT_EQ(ToolbarLabels::fontFamilyDisplayName(family), QString::fromUtf8(name));
    }
    EXPECT_EQ(ToolbarLabels::fontFamilyToolTip(std::nullopt), "글꼴");
    EXPECT_EQ(ToolbarLabels::fontFamilyToolTip(QStringLiteral("\"A B\", C")), "\"A B\", C");
}

TEST(ToolbarLabelsTest, HeadingTitleAndMarkCommands)
{
    EXPECT_EQ(ToolbarLabels::headingMenuTitle(std::nullopt), "본문");
    EXPECT_EQ(ToolbarLabels::headingMenuTitle(3), "제목 3");
    EXPECT_EQ(ToolbarLabels::headingMenuTitle(7), "제목 7");
    EXPECT_EQ(ToolbarLabels::markCommand("strike"), "toggleStrike");
    EXPECT_EQ(ToolbarLabels::markCommand("bold"), "toggleBold");
    EXPECT_EQ(ToolbarLabels::markCommand("superScript"), "toggleSuperScript");
}

TEST(ToolbarLabelsTest, CustomFontSizeAcceptsOneToAThousandPoints)
{
    // Surrounding spaces, tabs and the ideographic space are trimmed, and a plus sign and leading
    // zeros are allowed, but a leading newline is rejected. The rest must be a whole number from 1
    // to 1000.
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"18", 18},
        {"  18 ", 18},
        {"\t18\u3000", 18},
        {"+18", 18},
        {"007", 7},
        {"1", 1},
        {"1000", 1000},
        {"1001", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"18pt", std::nullopt},
        {"18.5", std::nullopt},
        {"1 8", std::nullopt},
        {"\n18", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"+", std::nullopt},
        {"٢٢", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, size] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FontSizes::parseCustomSize(QString::fromUtf8(text)), size);
    }
    EXPECT_EQ(FontSizes::sizeArgument(7), "7pt");
}

TEST(ToolbarLabelsTest, PresetsAndTheirPromptMessage)
{
    EXPECT_EQ(FontSizes::presets(), (QList<int>{5, 10, 15, 20, 50, 60, 100, 125}));
    EXPECT_EQ(FontSizes::promptMessage(),
              "포인트(pt) 단위 숫자를 입력하세요. 프리셋(5·10·15·20·50·60·100·125)과 그 사이 값 "
              "모두 가능합니다.");
}

} // namespace
} // namespace mossleaf
