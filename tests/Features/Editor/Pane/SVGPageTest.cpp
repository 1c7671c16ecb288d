/*
 * Tests SVGPage::html, which puts SVG markup into a page whose Content-Security-Policy allows only
 * inline styles and data images, inside a centered white body. The test drawing holds a closing
 * body tag and a script, and both must come through unescaped.
 */
#include "Features/Editor/Pane/SVGPage.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(SVGPageTest, InsertsTheDrawingRawAfterTheSecurityPolicy)
{
    const QString svg = "<?xml version=\"1.0\"?><svg></body><script>x()</script></svg>";
    const QString page = SVGPage::html(svg);
    EXPECT_TRUE(page.startsWith("<html><head><meta http-equiv=\"Content-Security-Policy\" "
                                "content=\"default-src 'none'; style-src 'unsafe-inline'; "
                                "img-src data:\"></head>"));
    EXPECT_TRUE(page.endsWith("<body style=\"margin:0;display:flex;align-items:center;"
                              "justify-content:center;background:white;\">\n" +
                              svg + "\n</body></html>"));
}

} // namespace
} // namespace mossleaf
