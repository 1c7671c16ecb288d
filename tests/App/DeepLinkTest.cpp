/*
 * Tests how links reach the shared WidgetDeepLinkRouter through AppDelegate. Each accepted link
 * overwrites the single pending link and emits pendingChanged, and anything else leaves it alone.
 * A link taken while RootView is still bootstrapping survives until the view is ready. The router
 * is one process-wide instance, so the fixture clears it before and after every test.
 */
#include "App/AppDelegate.h"
#include "App/AppEnvironment.h"
#include "App/RootView.h"
#include "App/WidgetDeepLinkRouter.h"
#include "AppTestSupport.h"

#include <QMainWindow>
#include <QSemaphore>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

const QUuid noteID("{7e8a2b0c-1c57-4a40-9b0b-2b3c52f1b7a9}");
// The URL carries noteID's UUID in upper case, so a match shows the note link is parsed into an
// equal QUuid.
const QString noteURL = QStringLiteral("mossleaf://note/7E8A2B0C-1C57-4A40-9B0B-2B3C52F1B7A9");

class DeepLinkTest : public testing::Test
{
protected:
    void SetUp() override { router().setPending(std::nullopt); }
    void TearDown() override
    {
        // Cleared again so a link left by this test cannot leak into the next one.
        router().setPending(std::nullopt);
        settleStorage();
    }

    static WidgetDeepLinkRouter &router() { return WidgetDeepLinkRouter::shared(); }
};

TEST_F(DeepLinkTest, NewestLinkWinsAndEveryWriteNotifies)
{
    QSignalSpy changes(&router(), &WidgetDeepLinkRouter::pendingChanged);
    AppDelegate delegate([] {}, QuitSequence::defaultTimeLimit);
    delegate.handleGetURL("mossleaf://new");
    delegate.handleLaterStart(noteURL);
    ASSERT_TRUE(router().pending());
    EXPECT_EQ(*router().pending(), WidgetDeepLink::openNote(noteID));
    // Two accepted links give two signals, and the note link replaces the new-note link rather
    // than queuing behind it.
    EXPECT_EQ(changes.size(), 2);

    router().setPending(std::nullopt);
    EXPECT_FALSE(router().pending());
}

TEST_F(DeepLinkTest, AnythingButOurLinksChangesNothingAndActivatesNothing)
{
    AppDelegate delegate([] {}, QuitSequence::defaultTimeLimit);
    QMainWindow window;
    router().setPending(WidgetDeepLink::newNote());
    QSignalSpy changes(&router(), &WidgetDeepLinkRouter::pendingChanged);
    // Every input is rejected: another scheme, an upper-case scheme, a bad UUID, an unknown host,
    // a trailing NUL, a leading space and a 1 MiB string.
    const QString inputs[] = {
        "http://example.com/new",
        "MOSSLEAF://new",
        "mossleaf://note/not-a-uuid",
        "mossleaf://other",
        "mossleaf://new" + QString(QChar(0)),
        " mossleaf://new",
        QString(1024 * 1024, 'a'),
    };
    for (const QString &input : inputs) {
        // Only the first 40 characters label the trace, which keeps the 1 MiB input out of failure
        // output.
        SCOPED_TRACE(input.left(40).toStdString());
        delegate.handleLaterStart(input);
        EXPECT_EQ(router().pending(), WidgetDeepLink::newNote());
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(changes.size(), 0);

    // An empty string is no link: it shows the window but still leaves the pending link as it was.
    delegate.handleLaterStart(QString());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(router().pending(), WidgetDeepLink::newNote());
}

TEST_F(DeepLinkTest, LinkArrivingBeforeTheStartIsDoneWaits)
{
    QSemaphore gate;
    RootView view([&] {
        // The bootstrap closure waits here until gate.release(), which holds the view in its
        // starting state while the link arrives.
        gate.acquire();
        return AppEnvironment::bootstrap();
    });
    view.show();
    ASSERT_TRUE(waitFor([&] { return view.isStarting(); }));
    AppDelegate delegate([] {}, QuitSequence::defaultTimeLimit);
    delegate.handleGetURL("mossleaf://new");
    gate.release();
    ASSERT_TRUE(waitFor([&] { return view.state() == RootView::State::ready; }));
    EXPECT_EQ(router().pending(), WidgetDeepLink::newNote());
}

} // namespace
