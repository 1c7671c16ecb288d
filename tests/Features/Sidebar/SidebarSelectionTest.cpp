/*
 * Checks that each SidebarSelection case carries its display title and maps to the note list
 * filter of the same case, and that equality and hashing depend on both the case and its
 * identifier, so selections can serve as set keys.
 */
#include "Features/Sidebar/SidebarSelection.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

const QUuid firstID("{6f1c2a3e-0b7d-4c59-9a11-2e3f4a5b6c7d}");
const QUuid secondID("{0a0b0c0d-1111-4222-8333-444455556666}");

TEST(SidebarSelectionTest, EachCaseHasItsTitleAndTheFilterOfTheSameName)
{
    struct Case
    {
        SidebarSelection selection;
        const char *title;
        NoteListFilter filter;
    };
    const Case cases[] = {
        {SidebarSelection::all(), "모든 메모", NoteListFilter::all()},
        {SidebarSelection::recent(), "최근 메모", NoteListFilter::recent()},
        {SidebarSelection::favorites(), "즐겨찾기", NoteListFilter::favorites()},
        {SidebarSelection::trash(), "휴지통", NoteListFilter::trash()},
        {SidebarSelection::folder(firstID), "폴더", NoteListFilter::folder(firstID)},
        {SidebarSelection::tag(secondID), "태그", NoteListFilter::tag(secondID)},
    };
    // A table of all six cases, so adding a case without a title or filter shows up as a failing
    // row.
    for (const Case &c : cases) {
        EXPECT_EQ(c.selection.title(), QString::fromUtf8(c.title));
        // The title is streamed into the failure message so a failing row can be told apart.
        EXPECT_TRUE(c.selection.noteListFilter() == c.filter) << c.title;
    }
}

TEST(SidebarSelectionTest, EqualityAndHashFollowCaseAndIdentifier)
{
    EXPECT_EQ(SidebarSelection::folder(firstID), SidebarSelection::folder(firstID));
    EXPECT_NE(SidebarSelection::folder(firstID), SidebarSelection::folder(secondID));
    // The same identifier under folder and under tag must still compare unequal, so the case takes
    // part in equality.
    EXPECT_NE(SidebarSelection::folder(firstID), SidebarSelection::tag(firstID));
    EXPECT_NE(SidebarSelection::recent(), SidebarSelection::favorites());
    EXPECT_EQ(qHash(SidebarSelection::tag(firstID), 7), qHash(SidebarSelection::tag(firstID), 7));

    const QSet<SidebarSelection> set{SidebarSelection::all(), SidebarSelection::all(),
                                     SidebarSelection::folder(firstID),
                                     SidebarSelection::folder(firstID)};
    // Four inserts with two repeated values leave two entries, which needs equal selections to
    // hash alike and compare equal.
    EXPECT_EQ(set.size(), 2);
}

} // namespace
