/*
 * Runs the built app as separate processes in a private runtime directory to check the
 * single-instance handoff. A later start passes its link to the first instance and exits with 0,
 * and four racing starts settle on one survivor that logs all four links. A lock file left by a
 * killed instance does not block a new first instance. The installed desktop entry routes an
 * xdg-open link to the running instance, and each test ends with SIGTERM expecting an exit code of
 * 0.
 */
#include "AppTestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <list>

using namespace mossleaf;

namespace {

// The line the first instance prints for each accepted new-note link, so counting it shows how
// many links arrived.
const QString newNoteLogged = QStringLiteral("pending deep link: newNote");

class InstanceProcessTest : public testing::Test
{
protected:
    // The first instance, up and listening.
    void startFirst(AppProcess &first)
    {
        first.start();
        ASSERT_TRUE(first.waitForOutput("bootstrap done"));
    }

    // Starts a second process on the same runtime directory, where it finds the first instance,
    // and returns that process's exit code.
    int runLaterStart(const QStringList &arguments)
    {
        AppProcess later(m_runtime.path());
        later.start(arguments);
        return later.waitForExit();
    }

    // SIGTERM lets the app quit through its own shutdown, so the returned code checks an orderly
    // exit.
    static int terminate(AppProcess &process)
    {
        ::kill(pid_t(process.processId()), SIGTERM);
        return process.waitForExit();
    }

    // One temporary directory per test, passed to every process in it as their runtime path.
    RuntimeDirectory m_runtime;
};

TEST_F(InstanceProcessTest, LaterStartHandsItsLinkToTheFirstAndExits)
{
    AppProcess first(m_runtime.path());
    startFirst(first);
    EXPECT_EQ(runLaterStart({"mossleaf://new"}), 0);
    EXPECT_TRUE(first.waitForOutput(newNoteLogged));

    // Arguments that are no link end the later start quietly and change nothing.
    for (const QString &argument :
         {QStringLiteral("https://example.com"), QStringLiteral("mossleaf://new\nmossleaf://new"),
          QString(4000, 'x')})
        EXPECT_EQ(runLaterStart({argument}), 0);
    // A start with no arguments also exits with 0.
    EXPECT_EQ(runLaterStart({}), 0);
    // Gives any wrongly forwarded link time to be logged, so a count of one means only the first
    // link got through.
    QThread::msleep(200);
    EXPECT_EQ(first.output().count("pending deep link"), 1);

    EXPECT_EQ(terminate(first), 0);
}

TEST_F(InstanceProcessTest, SimultaneousStartsLeaveOneInstance)
{
    // std::list keeps each AppProcess at a fixed address, which the first pointer below relies on.
    std::list<AppProcess> starts;
    for (int i = 0; i < 4; ++i)
        starts.emplace_back(m_runtime.path());
    for (AppProcess &start : starts)
        start.start({"mossleaf://new"});
    // Three of the four must exit within 20 seconds, and whichever keeps running is the first
    // instance.
    ASSERT_TRUE(waitFor(
        [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [](const AppProcess &p) { return !p.isRunning(); }) == 3;
        },
        20000));
    QThread::msleep(300);
    AppProcess *first = nullptr;
    for (AppProcess &start : starts) {
        if (start.isRunning())
            first = &start;
        else
            EXPECT_EQ(start.waitForExit(), 0);
    }
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->waitForOutput("bootstrap done"));
    // Its own link plus the three handed over make four log lines.
    EXPECT_TRUE(waitFor([&] { return first->output().count(newNoteLogged) == 4; }));
    EXPECT_EQ(terminate(*first), 0);
}

TEST_F(InstanceProcessTest, CrashedInstanceIsTakenOver)
{
    {
        AppProcess crashed(m_runtime.path());
        startFirst(crashed);
        ::kill(pid_t(crashed.processId()), SIGKILL);
        crashed.waitForExit();
    }
    EXPECT_TRUE(QFile::exists(QDir(m_runtime.path()).filePath("mossleaf.lock")));
    AppProcess next(m_runtime.path());
    startFirst(next);
    EXPECT_EQ(runLaterStart({"mossleaf://new"}), 0);
    EXPECT_TRUE(next.waitForOutput(newNoteLogged));
    EXPECT_EQ(terminate(next), 0);
}

TEST_F(InstanceProcessTest, DesktopEntryOpensLinksInTheRunningInstance)
{
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    // Skips rather than fails when any of the desktop tools is absent.
    if (xvfbRun.isEmpty() || validate.isEmpty() ||
        QStandardPaths::findExecutable("xdg-open").isEmpty())
        GTEST_SKIP() << "xvfb-run, xdg-utils or desktop-file-utils missing (scripts/setup)";
    const QString source = QStringLiteral(MOSSLEAF_SOURCE_DIR);
    EXPECT_EQ(QProcess::execute(validate, {source + "/app/App/mossleaf.desktop"}), 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The helper processes share the test's runtime directory, so the app launched through
    // xdg-open finds the first instance.
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    environment.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
    environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
    QProcess install;
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    install.start(source + "/scripts/install-desktop-entry", {QStringLiteral(MOSSLEAF_BINARY)});
    ASSERT_TRUE(install.waitForFinished(30000));
    ASSERT_EQ(install.exitCode(), 0);
    const QString installed = QDir(dataHome()).filePath("applications/mossleaf.desktop");
    EXPECT_EQ(QProcess::execute(validate, {installed}), 0);

    AppProcess first(m_runtime.path());
    startFirst(first);
    QProcess open;
    open.setProcessEnvironment(environment);
    open.setProcessChannelMode(QProcess::ForwardedChannels);
    // The -a flag makes xvfb-run pick a free display number for xdg-open.
    open.start(xvfbRun, {"-a", "xdg-open", "mossleaf://new"});
    ASSERT_TRUE(open.waitForFinished(30000));
    EXPECT_EQ(open.exitCode(), 0);
    EXPECT_TRUE(first.waitForOutput(newNoteLogged));
    EXPECT_EQ(terminate(first), 0);
}

} // namespace
