/*
 * Checks PaneDisplayMode's raw strings, its header labels and its parsing, which accepts only the
 * exact lowercase raw values; the empty string, other casing and the label itself give no value.
 */
#include "Features/Editor/State/PaneDisplayMode.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

TEST(PaneDisplayModeTest, CasesKeepTheirRawValuesAndHeaderLabels)
{
    EXPECT_EQ(toString(PaneDisplayMode::edit), "edit");
    EXPECT_EQ(toString(PaneDisplayMode::preview), "preview");
    EXPECT_EQ(label(PaneDisplayMode::edit), "편집");
    EXPECT_EQ(label(PaneDisplayMode::preview), "미리보기");
    EXPECT_EQ(paneDisplayModeFromString(u"preview"), PaneDisplayMode::preview);
    EXPECT_EQ(paneDisplayModeFromString(u"edit"), PaneDisplayMode::edit);
    for (const char *raw : {"", "Preview", "EDIT", "편집"})
        EXPECT_FALSE(paneDisplayModeFromString(QString::fromUtf8(raw))) << raw;
}

} // namespace
