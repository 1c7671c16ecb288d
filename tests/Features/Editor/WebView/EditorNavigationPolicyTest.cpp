#include "Features/Editor/WebView/EditorNavigationPolicy.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

using Decision = EditorNavigationPolicy::Decision;

struct NavigationCase
{
    const char *label;
    const char *url;
    QWebEnginePage::NavigationType type;
    bool isMainFrame;
    bool byUser;
    Decision decision;
};

class EditorNavigationPolicyTest : public testing::TestWithParam<NavigationCase>
{
};

TEST_P(EditorNavigationPolicyTest, Decides)
{
    const EditorNavigationPolicy policy(QUrl(QStringLiteral("qrc:/WebEditor/index.html")));
    const NavigationCase &navigation = GetParam();
    EXPECT_EQ(policy.decide(QUrl(QString::fromUtf8(navigation.url)), navigation.type,
                            navigation.isMainFrame, navigation.byUser),
              navigation.decision);
}

constexpr auto typed = QWebEnginePage::NavigationTypeTyped;
constexpr auto link = QWebEnginePage::NavigationTypeLinkClicked;
constexpr auto other = QWebEnginePage::NavigationTypeOther;
constexpr auto reload = QWebEnginePage::NavigationTypeReload;
constexpr auto form = QWebEnginePage::NavigationTypeFormSubmitted;
constexpr auto history = QWebEnginePage::NavigationTypeBackForward;
constexpr auto redirect = QWebEnginePage::NavigationTypeRedirect;

const NavigationCase navigationCases[] = {
    {"pageLoad", "qrc:/WebEditor/index.html", typed, true, true, Decision::allow},
    {"pageLoadWithFragment", "qrc:/WebEditor/index.html#top", typed, true, true, Decision::allow},
    {"pageInSubframe", "qrc:/WebEditor/index.html", typed, false, true, Decision::refuse},
    {"pageReload", "qrc:/WebEditor/index.html", reload, true, true, Decision::refuse},
    {"pageStartedReload", "qrc:/WebEditor/index.html", other, true, false, Decision::refuse},
    {"linkToPage", "qrc:/WebEditor/index.html", link, true, true, Decision::refuse},
    {"otherResource", "qrc:/WebEditor/editor.css", typed, true, true, Decision::refuse},
    {"typedWebAddress", "https://example.com/", typed, true, true, Decision::refuse},
    {"clickedHttps", "https://example.com/a?b=c", link, true, true, Decision::openExternally},
    {"clickedHttp", "http://example.com/", link, true, true, Decision::openExternally},
    {"clickedUpperCaseScheme", "HTTPS://example.com/", link, true, true, Decision::openExternally},
    {"clickedMail", "mailto:someone@example.com", link, true, true, Decision::openExternally},
    {"clickedInSubframe", "https://example.com/", link, false, true, Decision::openExternally},
    {"clickedFile", "file:///etc/passwd", link, true, true, Decision::refuse},
    {"clickedSmb", "smb://server/share", link, true, true, Decision::refuse},
    {"clickedCustomScheme", "mossleaf://open?note=1", link, true, true, Decision::refuse},
    {"clickedScript", "javascript:alert(1)", link, true, true, Decision::refuse},
    {"clickedData", "data:text/html,<b>x</b>", link, true, true, Decision::refuse},
    {"pageStartedWebAddress", "https://example.com/", other, true, false, Decision::refuse},
    {"scriptNavigationLooksLikeAClick", "https://example.com/", link, true, false,
     Decision::refuse},
    {"pageLoadWithoutInput", "qrc:/WebEditor/index.html", typed, true, false, Decision::allow},
    {"formToWeb", "https://example.com/", form, true, true, Decision::refuse},
    {"historyMove", "https://example.com/", history, true, true, Decision::refuse},
    {"redirectToWeb", "https://example.com/", redirect, true, true, Decision::refuse},
};

INSTANTIATE_TEST_SUITE_P(Navigations, EditorNavigationPolicyTest,
                         testing::ValuesIn(navigationCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(EditorNavigationPolicyNewWindowTest, OpensOnlyWebAndMailAddressesTheUserAskedFor)
{
    const EditorNavigationPolicy policy(QUrl(QStringLiteral("qrc:/WebEditor/index.html")));
    EXPECT_EQ(policy.decideNewWindow(QUrl(QStringLiteral("https://example.com/")), true),
              Decision::openExternally);
    EXPECT_EQ(policy.decideNewWindow(QUrl(QStringLiteral("mailto:a@example.com")), true),
              Decision::openExternally);
    EXPECT_EQ(policy.decideNewWindow(QUrl(QStringLiteral("https://example.com/")), false),
              Decision::refuse);
    EXPECT_EQ(policy.decideNewWindow(QUrl(QStringLiteral("file:///tmp/x")), true),
              Decision::refuse);
    EXPECT_EQ(policy.decideNewWindow(QUrl(QStringLiteral("qrc:/WebEditor/index.html")), true),
              Decision::refuse);
    EXPECT_EQ(policy.decideNewWindow(QUrl(), true), Decision::refuse);
}

} // namespace
} // namespace mossleaf
