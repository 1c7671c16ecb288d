/*
 * Checks how ColorHex reads, normalizes and writes hex colours, and checks both palettes against
 * it. color reads a user's hex strictly: an optional single leading #, six or eight digits, with
 * surrounding whitespace trimmed. normalizedHex turns what the page reports, rgb() or hex, into
 * upper-case #RRGGBB or nothing. hexString and hexStringWithAlpha write colours back out. The
 * palette test ties these together, since every entry must survive a round trip through them.
 */
#include "Features/Editor/Toolbar/ColorHex.h"
#include "Features/Editor/Toolbar/ColorPalettes.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// An input and the colour it must give, or nullopt when the text must be refused.
struct HexCase
{
    const char *text;
    std::optional<QRgb> rgba;
};

TEST(ColorHexTest, ReadsSixOrEightHexDigitsStrictly)
{
    // With eight digits the alpha comes last, so #DC262680 gives alpha 0x80. Any other length, a
    // second #, a 0x or sign prefix, an inner space or a non-hex digit is refused.
    const HexCase cases[] = {
        {"#FFF59D", qRgba(0xFF, 0xF5, 0x9D, 0xFF)},
        {"FFF59D", qRgba(0xFF, 0xF5, 0x9D, 0xFF)},
        {"  #fff59d\n", qRgba(0xFF, 0xF5, 0x9D, 0xFF)},
        {"#DC2626FF", qRgba(0xDC, 0x26, 0x26, 0xFF)},
        {"#DC262680", qRgba(0xDC, 0x26, 0x26, 0x80)},
        {"#DC26", std::nullopt},
        {"#DC2626F", std::nullopt},
        {"##DC2626", std::nullopt},
        {"#GG0000", std::nullopt},
        {"0x123456", std::nullopt},
        {"#0xDC2626", std::nullopt},
        {"+DC2626", std::nullopt},
        {"-DC2626", std::nullopt},
        {"#DC 626", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (const HexCase &hexCase : cases) {
        SCOPED_TRACE(hexCase.text);
        const std::optional<QColor> color = ColorHex::color(QString::fromUtf8(hexCase.text));
        // Presence is asserted first, so values are compared only when both sides have one.
        ASSERT_EQ(color.has_value(), hexCase.rgba.has_value());
        if (color)
            EXPECT_EQ(color->rgba(), *hexCase.rgba);
    }
}

TEST(ColorHexTest, NormalizesTheColoursThePageReports)
{
    // Unlike color, this trims spaces, tabs and no-break spaces but not line breaks, expands three
    // digits (#d22 to #DD2222) and refuses eight. In rgb() the first three integer pieces are
    // written in hex, and a piece that is no integer, such as "\n2" or one beyond 64 bits, is
    // skipped, so later pieces move up. A value is not clipped: 300 is 0x12C and is written whole,
    // giving seven digits.
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {"rgb(220, 38, 38)", "#DC2626"},
        {"RGB(220,38,38)", "#DC2626"},
        {"  #dc2626 ", "#DC2626"},
        {"\t#DC2626\u00A0", "#DC2626"},
        {"#d22", "#DD2222"},
        {"rgba(255, 0, 0, 0.5)", "#FF0000"},
        // The fraction is dropped and the later pieces move up.
        {"rgb(255, 0.5, 0, 10)", "#FF000A"},
        {"rgb(300, 0, 0)", "#12C0000"},
        {"rgb(+10, 20, 30)", "#0A141E"},
        // A negative component is drawn as 0 by the page.
        {"rgb(-10, 20, 30)", "#00141E"},
        // A component beyond 64 bits is no integer.
        {"rgb(99999999999999999999, 1, 2, 3)", "#010203"},
        {"rgb(1, 2, 3", "#010203"},
        {"rgb 1, 2, 3", std::nullopt},
        {"rgb(10, 20)", std::nullopt},
        {"rgb(1,\n2, 3, 4)", "#010304"},
        // Line breaks are not trimmed.
        {"#dc2626\n", std::nullopt},
        {"#DC2626FF", std::nullopt},
        {"#DC26", std::nullopt},
        {"#GGG", std::nullopt},
        {"red", std::nullopt},
        {"hsl(0, 100%, 50%)", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto &[css, expected] : cases) {
        SCOPED_TRACE(css.value_or("(absent)").toStdString());
        EXPECT_EQ(ColorHex::normalizedHex(css), expected);
    }
}

TEST(ColorHexTest, WritesColoursAsUpperCaseHex)
{
    // Float channels are rounded, so 0.5 of 255 gives 0x80. An HSV colour is written by its RGB
    // value.
    EXPECT_EQ(ColorHex::hexString(QColor::fromRgbF(1, 0, 0)), "#FF0000");
    EXPECT_EQ(ColorHex::hexString(QColor::fromRgbF(0.5, 0.5, 0.5)), "#808080");
    EXPECT_EQ(ColorHex::hexString(QColor(0x0d, 0x94, 0x88)), "#0D9488");
    EXPECT_EQ(ColorHex::hexString(QColor::fromHsv(0, 255, 255)), "#FF0000");
    EXPECT_EQ(ColorHex::hexStringWithAlpha(QColor(0xDC, 0x26, 0x26, 0x80)), "#DC262680");
    EXPECT_EQ(ColorHex::hexStringWithAlpha(QColor::fromRgbF(0, 0, 1, 0.5)), "#0000FF80");
}

TEST(ColorHexTest, EveryPaletteEntryReadsBackToItself)
{
    // In both palettes each hex must read, write back unchanged, normalize from lower case to
    // itself, and appear only once.
    for (const QList<NamedColor> *palette : {&ColorPalettes::text(), &ColorPalettes::highlight()}) {
        QStringList seen;
        for (const NamedColor &color : *palette) {
            const std::optional<QColor> read = ColorHex::color(color.hex);
            ASSERT_TRUE(read) << color.hex.toStdString();
            EXPECT_EQ(ColorHex::hexString(*read), color.hex);
            EXPECT_EQ(ColorHex::normalizedHex(color.hex.toLower()), color.hex);
            EXPECT_FALSE(seen.contains(color.hex));
            seen.append(color.hex);
        }
    }
    EXPECT_EQ(ColorPalettes::text().size(), 12);
    EXPECT_EQ(ColorPalettes::highlight().size(), 10);
    EXPECT_EQ(ColorPalettes::text()[7], (NamedColor{"파랑", "#2563EB"}));
    EXPECT_EQ(ColorPalettes::highlight()[0], (NamedColor{"노랑", "#FFF59D"}));
}

// Light colours take the dark check mark: pale yellow and pale grey are light, blue and black are
// not.
TEST(ColorHexTest, CheckMarksAreDarkOnLightColours)
{
    EXPECT_TRUE(ColorHex::isLightColor("#FFF59D"));
    EXPECT_TRUE(ColorHex::isLightColor("#E5E7EB"));
    EXPECT_FALSE(ColorHex::isLightColor("#2563EB"));
    EXPECT_FALSE(ColorHex::isLightColor("#000000"));
    // Mid grey stands in for a text that is no colour.
    EXPECT_FALSE(ColorHex::isLightColor("nonsense"));
}

} // namespace
} // namespace mossleaf
