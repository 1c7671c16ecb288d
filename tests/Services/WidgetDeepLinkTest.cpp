/*
 * Tests WidgetDeepLink, which parses widget URLs into a new-note link or an open-note link
 * carrying a note id, and builds those URLs back. The parse table fixes which spellings pass:
 * scheme and host must match in lower case, the new host ignores any path, query or fragment, and
 * the note host needs a dashed UUID without braces as its last path segment. The second test
 * checks that built URLs parse back to the link they came from.
 */
#include "Services/WidgetDeepLink.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

// Parsed from the dashed form; every accepted note case must yield this id.
const QUuid noteID = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));

// expected is nullopt for a URL that must be rejected.
struct ParseCase
{
    const char *url;
    std::optional<WidgetDeepLink> expected;
};

// Prints the URL, so a failing case names its input.
void PrintTo(const ParseCase &parseCase, std::ostream *out)
{
    *out << '"' << parseCase.url << '"';
}

class WidgetDeepLinkParseTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(WidgetDeepLinkParseTest, ParsesOnlyLinksOfTheApplication)
{
    const ParseCase &parseCase = GetParam();
    const std::optional<WidgetDeepLink> link =
        WidgetDeepLink::fromURL(QString::fromUtf8(parseCase.url));
    // ASSERT stops the test before the dereference when only one side has a value.
    ASSERT_EQ(link.has_value(), parseCase.expected.has_value());
    if (link) {
        EXPECT_EQ(*link, *parseCase.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, WidgetDeepLinkParseTest,
    testing::Values(
        ParseCase{"mossleaf://new", WidgetDeepLink::newNote()},
        ParseCase{"mossleaf://new/", WidgetDeepLink::newNote()},
        ParseCase{"mossleaf://new?x=1", WidgetDeepLink::newNote()},
        ParseCase{"mossleaf://new/anything#there", WidgetDeepLink::newNote()},
        ParseCase{"mossleaf://note/6F9619FF-8B86-D011-B42D-00C04FC964FF",
                  WidgetDeepLink::openNote(noteID)},
        ParseCase{"mossleaf://note/6f9619ff-8b86-d011-b42d-00c04fc964ff",
                  WidgetDeepLink::openNote(noteID)},
        ParseCase{"mossleaf://note/a/b/6F9619FF-8B86-D011-B42D-00C04FC964FF",
                  WidgetDeepLink::openNote(noteID)},
        ParseCase{"mossleaf://note/6F9619FF-8B86-D011-B42D-00C04FC964FF/",
                  WidgetDeepLink::openNote(noteID)},
        ParseCase{"mossleaf://note/6F9619FF-8B86-D011-B42D-00C04FC964FF?from=widget",
                  WidgetDeepLink::openNote(noteID)},
        ParseCase{"mossleaf://note", std::nullopt}, ParseCase{"mossleaf://note/", std::nullopt},
        ParseCase{"mossleaf://note/not-a-uuid", std::nullopt},
        ParseCase{"mossleaf://note/{6F9619FF-8B86-D011-B42D-00C04FC964FF}", std::nullopt},
        ParseCase{"mossleaf://note/6F9619FF8B86D011B42D00C04FC964FF", std::nullopt},
        ParseCase{"mossleaf://note/6F9619FF-8B86-D011-B42D-00C04FC964FF/extra", std::nullopt},
        ParseCase{"mossleaf://NOTE/6F9619FF-8B86-D011-B42D-00C04FC964FF", std::nullopt},
        ParseCase{"mossleaf://New", std::nullopt}, ParseCase{"Mossleaf://new", std::nullopt},
        ParseCase{"MOSSLEAF://new", std::nullopt}, ParseCase{"https://new", std::nullopt},
        ParseCase{"mossleafx://new", std::nullopt}, ParseCase{"mossleaf:new", std::nullopt},
        ParseCase{"mossleaf:///new", std::nullopt},
        ParseCase{"mossleaf://other/6F9619FF-8B86-D011-B42D-00C04FC964FF", std::nullopt},
        ParseCase{"mossleaf://new now", std::nullopt}, ParseCase{"new", std::nullopt},
        ParseCase{"", std::nullopt}));

TEST(WidgetDeepLinkTest, BuildsTheURLFormsAndParsesThemBack)
{
    // The built URL spells the id in upper-case hex, and parsing it gives the same link.
    const QUrl openURL = WidgetDeepLink::openNoteURL(noteID);
    EXPECT_EQ(openURL.toString(),
              QStringLiteral("mossleaf://note/6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(WidgetDeepLink::fromURL(openURL.toString()), WidgetDeepLink::openNote(noteID));

    EXPECT_EQ(WidgetDeepLink::newNoteURL().toString(), QStringLiteral("mossleaf://new"));
    EXPECT_EQ(WidgetDeepLink::fromURL(WidgetDeepLink::newNoteURL().toString()),
              WidgetDeepLink::newNote());

    // A random id survives the round trip too, and links for different ids compare unequal.
    const QUuid fresh = QUuid::createUuid();
    EXPECT_EQ(WidgetDeepLink::fromURL(WidgetDeepLink::openNoteURL(fresh).toString()),
              WidgetDeepLink::openNote(fresh));
    EXPECT_NE(WidgetDeepLink::openNote(fresh), WidgetDeepLink::openNote(noteID));
}

} // namespace
