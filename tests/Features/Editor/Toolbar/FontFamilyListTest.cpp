/*
 * FontFamilyList::sorted orders names by Unicode scalar value, so uppercase comes before
 * lowercase, and U+E000 precedes an emoji. Plain UTF-16 unit order would reverse those two,
 * because the emoji's leading surrogate is D83D. A trailing bracketed suffix is dropped while a
 * bracket mid-name is kept, and repeats merge, including a decomposed and a precomposed "Café".
 * installed() returns one cached, already sorted list.
 */
#include "Features/Editor/Toolbar/FontFamilyList.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(FontFamilyListTest, SortsByScalarValuesWithoutFoundriesOrRepeats)
{
    const QString astral = QString::fromUcs4(U"\U0001F600 Emoji");
    const QString privateUse = QString::fromUcs4(U"\uE000 Private");
    const QString decomposed = QString::fromUtf8("Cafe\u0301");
    const QStringList sorted = FontFamilyList::sorted({
        "b family",
        "Noto Sans [GOOG]",
        "Noto Sans [Monotype]",
        "Apple",
        astral,
        privateUse,
        decomposed,
        "Café",
        "Tag [not a foundry] Sans",
    });
    EXPECT_EQ(sorted, (QStringList{"Apple", "Café", "Noto Sans", "Tag [not a foundry] Sans",
                                   "b family", privateUse, astral}));
}

TEST(FontFamilyListTest, InstalledFamiliesAreListedOnce)
{
    const QStringList &installed = FontFamilyList::installed();
    EXPECT_EQ(&installed, &FontFamilyList::installed());
    EXPECT_EQ(installed, FontFamilyList::sorted(installed));
}

} // namespace
} // namespace mossleaf
