/*
 * Runs the built widget program as a child process and drives it from outside. The first test
 * watches the merged output for reload messages and writes a snapshot into the watched folder. It
 * then clicks two links with an X automation tool, at positions taken from an identical window
 * laid out in this process. Finally it reads the URLs that a stub opener appended to a file and
 * stops the program with SIGTERM. The second test checks that bad command lines exit with code 2
 * and print usage.
 */
#include "RecentNotesWidgetView.h"
#include "RecentNotesWindow.h"
#include "Services/WidgetDeepLink.h"
#include "Services/WidgetSnapshotStore.h"
#include "WaitFor.h"
#include "WidgetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

QString runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // Output is read only after the process ends or the 20-second wait gives up.
    tool.waitForFinished(20000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The built program on a real X display (xvfb-run), its links caught by an xdg-open stub that
// comes first on PATH; the snapshot folder appears only after the start.
TEST(WidgetEndToEnd, ShowsANewSnapshotOpensClickedLinksAndEndsOnSigterm)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run under xvfb-run";
    QTemporaryDir root;
    const QString data = root.filePath("data");
    const QString bin = root.filePath("bin");
    const QString opened = root.filePath("opened.txt");
    QDir().mkpath(data);
    QDir().mkpath(bin);
    QDir().mkpath(root.filePath("config"));
    const QString stub = QDir(bin).filePath("xdg-open");
    {
        QFile script(stub);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The stub appends each argument on its own line to the file named in the environment
        // below, so the test reads the opened links in order.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$MOSSLEAF_OPENED\"\n");
    }
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_DATA_HOME", data);
    environment.insert("XDG_CONFIG_HOME", root.filePath("config"));
    // Putting bin first on PATH makes the stub the xdg-open that the program finds.
    environment.insert("PATH", bin + ":" + environment.value("PATH"));
    environment.insert("MOSSLEAF_OPENED", opened);
    QProcess widget;
    widget.setProcessEnvironment(environment);
    widget.setProcessChannelMode(QProcess::MergedChannels);
    QString log;
    // Output is collected as it arrives, because the waits below look for reload messages in it.
    QObject::connect(&widget, &QProcess::readyRead,
                     [&] { log += QString::fromUtf8(widget.readAll()); });
    widget.start(QStringLiteral(MOSSLEAF_WIDGET_PROGRAM), {"--family", "medium"});
    ASSERT_TRUE(widget.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return log.contains("reloaded: no snapshot"); }, 20000))
        << log.toStdString();

    const QString folder = QDir(data).filePath(WidgetSnapshotStore::folderName());
    const QList<WidgetNoteSummary> notes = {summary("첫 메모"), summary("둘째 메모")};
    WidgetSnapshotStore::write({Date::now(), notes}, folder);
    // A one-second limit checks that the new file is picked up promptly after it is written.
    EXPECT_TRUE(waitFor([&] { return log.contains("reloaded: 2 notes"); }, 1000))
        << log.toStdString();

    // Where the second row and the pencil are, from the same view laid out here.
    RecentNotesWindow twin(folder,
                           std::make_unique<RecordingOpener>(std::make_shared<QList<QUrl>>()),
                           WidgetFamily::medium, false);
    twin.show();
    const auto &links = twin.view()->links();
    // Two notes give two rows plus the pencil, so index 1 is the second note and index 2 is the
    // pencil.
    ASSERT_EQ(links.size(), 3);
    const QString window =
        runTool({"search", "--sync", "--name", "^최근 메모$"}).section('\n', 0, 0);
    ASSERT_FALSE(window.isEmpty());
    for (const int link : {1, 2}) {
        const QPoint centre =
            links.at(link).first->mapTo(&twin, links.at(link).first->rect().center());
        runTool({"mousemove", "--window", window, QString::number(centre.x()),
                 QString::number(centre.y()), "click", "1"});
    }
    const QStringList expected = {WidgetDeepLink::openNoteURL(notes.at(1).id).toString(),
                                  QStringLiteral("mossleaf://new")};
    const auto openedLinks = [&] {
        QFile file(opened);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    // Waits until both lines arrive, then compares their order and content.
    EXPECT_TRUE(waitFor([&] { return openedLinks().size() >= 2; }, 20000));
    EXPECT_EQ(openedLinks(), expected);

    // terminate() sends SIGTERM on Unix, and the program must end normally with code 0.
    widget.terminate();
    ASSERT_TRUE(widget.waitForFinished(20000));
    EXPECT_EQ(widget.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(widget.exitCode(), 0);
}

TEST(WidgetEndToEnd, BadArgumentsPrintUsageAndExitWithTwo)
{
    for (const QStringList &arguments :
         {QStringList{"--family", "huge"}, QStringList{"--bogus"}, QStringList{"extra"}}) {
        QProcess widget;
        widget.start(QStringLiteral(MOSSLEAF_WIDGET_PROGRAM), arguments);
        ASSERT_TRUE(widget.waitForFinished(20000));
        EXPECT_EQ(widget.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(widget.readAllStandardError().contains("--family <size>"));
    }
}

} // namespace
} // namespace mossleaf
