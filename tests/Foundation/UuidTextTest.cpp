/*
 * Checks that UuidText writes a UUID as upper-case hyphenated text without braces, and reads back
 * only that 36-character hyphenated form, in either case.
 */
#include "Foundation/UuidText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

TEST(UuidTextTest, WritesUpperCaseWithoutBraces)
{
    const QUuid uuid = QUuid::fromString(u"{6f9619ff-8b86-d011-b42d-00c04fc964ff}");
    EXPECT_EQ(UuidText::toText(uuid), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
}

TEST(UuidTextTest, ReadsOnlyTheHyphenatedFormInEitherCase)
{
    const QUuid expected = QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const struct
    {
        QString text;
        std::optional<QUuid> uuid;
    } cases[] = {
        {"6F9619FF-8B86-D011-B42D-00C04FC964FF", expected},
        {"6f9619ff-8b86-d011-b42d-00c04fc964ff", expected},
        {"00000000-0000-0000-0000-000000000000", QUuid()},
        {"{6F9619FF-8B86-D011-B42D-00C04FC964FF}", std::nullopt},
        {"6F9619FF8B86D011B42D00C04FC964FF", std::nullopt},
        {"6F9619FF 8B86 D011 B42D 00C04FC964FF", std::nullopt},
        {"6F9619FF-8B86-D011-B42D-00C04FC964FG", std::nullopt},
        {" 6F9619FF-8B86-D011-B42D-00C04FC964F", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[text, uuid] : cases)
        EXPECT_EQ(UuidText::fromText(text), uuid) << text.toStdString();
}

} // namespace
