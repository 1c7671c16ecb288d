#include "Features/Export/ExportContentType.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

struct ContentTypeCase
{
    const char *identifier;
    const char *extension;
    const char *expected;
};

TEST(ExportContentTypeTest, NamedTypeThenExtensionThenGenericData)
{
    const ContentTypeCase cases[] = {
        {"application/pdf", "pdf", "application/pdf"},
        {"text/plain", "txt", "text/plain"},
        // An identifier the database does not know falls back to the extension's type.
        {"com.apple.rtfd", "rtf", "application/rtf"},
        {"public.json", "json", "application/json"},
        // Neither known: plain data.
        {"com.example.unknown", "zz-unknown", "application/octet-stream"},
    };
    for (const ContentTypeCase &c : cases)
        EXPECT_EQ(
            exportContentType(QString::fromLatin1(c.identifier), QString::fromLatin1(c.extension)),
            QString::fromLatin1(c.expected))
            << c.identifier;
}

} // namespace
} // namespace mossleaf
