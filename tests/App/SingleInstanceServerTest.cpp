/*
 * Tests the single-instance server. The fixture claims the instance in a fresh runtime directory
 * and builds a listening server on that lock, and each test then plays later starts or raw socket
 * peers against it. A handed-over line arrives through messageReceived. Malformed, oversized or
 * silent peers must be closed without any message and without stalling the event loop.
 */
#include "App/SingleInstanceServer.h"
#include "AppTestSupport.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

class SingleInstanceServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime directory is new, so claiming with an empty line must yield the lock. The
        // lock is then moved into the server, which owns it for the rest of the test.
        SingleInstanceServer::Claim claim =
            SingleInstanceServer::claimOrHandOver(QByteArray(), m_runtime.path());
        ASSERT_TRUE(claim.lock);
        m_server = std::make_unique<SingleInstanceServer>(std::move(claim.lock), m_runtime.path());
        ASSERT_TRUE(m_server->isListening());
    }

    // Sends the bytes as a peer would and returns whether the server closed the connection
    // within the time given.
    bool sendAndWaitForClose(const QByteArray &bytes, int timeoutMs = 3000)
    {
        QLocalSocket socket;
        socket.connectToServer(SingleInstanceServer::socketPath(m_runtime.path()));
        if (!socket.waitForConnected(1000))
            return false;
        socket.write(bytes);
        // The server is taken to have closed the connection once the socket reaches
        // UnconnectedState. False means it was still open after timeoutMs.
        return waitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, timeoutMs);
    }

    RuntimeDirectory m_runtime;
    std::unique_ptr<SingleInstanceServer> m_server;
};

TEST_F(SingleInstanceServerTest, LaterStartHandsItsLineToTheFirst)
{
    QSignalSpy messages(m_server.get(), &SingleInstanceServer::messageReceived);
    // An empty line is handed over as well, and it must arrive as an empty string rather than be
    // dropped.
    for (const QByteArray &line : {QByteArray("mossleaf://new"), QByteArray()}) {
        // The hand-over runs on a pool thread, so this thread stays free to keep waiting while the
        // server answers it.
        auto handOver = QtConcurrent::run([&] {
            return SingleInstanceServer::claimOrHandOver(line, m_runtime.path()).handedOver;
        });
        ASSERT_TRUE(waitFor([&] { return handOver.isFinished(); }));
        EXPECT_TRUE(handOver.result());
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0][0].toString(), "mossleaf://new");
    EXPECT_EQ(messages[1][0].toString(), "");
}

TEST_F(SingleInstanceServerTest, MalformedPeersAreDroppedWithoutBlocking)
{
    QSignalSpy messages(m_server.get(), &SingleInstanceServer::messageReceived);
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Each case breaks one rule: a NUL byte, bytes that are not UTF-8, a line of 4097 bytes, or a
    // megabyte with or without a line end. Every case must end in a close and emit no message.
    const Case cases[] = {
        {"NUL inside", QByteArray("mossleaf://new\0x\n", 17)},
        {"invalid UTF-8", QByteArray("mossleaf://note/\xff\xfe\n")},
        {"line over 4 KiB", QByteArray(4097, 'a') + '\n'},
        {"1 MB without a line end", QByteArray(1024 * 1024, 'a')},
        {"1 MB line", QByteArray(1024 * 1024, 'a') + '\n'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sendAndWaitForClose(c.bytes));
    }
    EXPECT_EQ(messages.size(), 0);

    // A silent peer is cut off after 2 s while the event loop keeps running.
    QElapsedTimer elapsed;
    elapsed.start();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    EXPECT_TRUE(sendAndWaitForClose(QByteArray(), 4000));
    // The 100 ms taken off lineTimeoutMs is slack for timer granularity. An earlier close would
    // mean the peer was dropped for some other reason.
    EXPECT_GE(elapsed.elapsed(), SingleInstanceServer::lineTimeoutMs - 100);
    // At a 50 ms period about 40 ticks fit into 2 s, so more than 10 shows the timer kept firing
    // while the server waited.
    EXPECT_GT(ticks, 10);

    EXPECT_TRUE(sendAndWaitForClose("mossleaf://new\n"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), "mossleaf://new");
}

TEST(SingleInstanceServerDecodeTest, LinesMustBeStrictUtf8WithoutNul)
{
    EXPECT_EQ(SingleInstanceServer::decodeLine("mossleaf://new"), "mossleaf://new");
    EXPECT_EQ(SingleInstanceServer::decodeLine("메모"), QString("메모"));
    // An embedded NUL, or a byte sequence that strict UTF-8 rejects, makes decodeLine return a
    // false value instead of a lossy string.
    EXPECT_FALSE(SingleInstanceServer::decodeLine(QByteArray("a\0b", 3)));
    EXPECT_FALSE(SingleInstanceServer::decodeLine("\xc3"));
    EXPECT_FALSE(SingleInstanceServer::decodeLine("\xed\xa0\x80"));
}

} // namespace
