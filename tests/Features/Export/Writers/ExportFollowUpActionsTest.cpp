/*
 * Checks ExportFollowUpActions and the view model's follow-ups against a private D-Bus session bus
 * started once for the suite, a FileManager1 object the test registers on it, a file-URL handler
 * that records what the desktop was asked to open, and a PATH holding only a recording xdg-email
 * script. Reveal is checked through the file manager's ShowItems call and, when no such service is
 * registered, through opening the containing folder; open is checked through the URL handler, and
 * email through the script's recorded arguments. SetUp and TearDown reset the URL handler, PATH
 * and the registered service, so each test decides for itself whether a file manager exists.
 */
#include "Features/Export/ExportFollowUpActions.h"
#include "DocumentBuilders.h"
#include "ExportFakes.h"
#include "Features/Export/ExportViewModel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The file manager's service as the test's own bus offers it; it records what it was asked
// to show.
class FileManagerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // One entry per ShowItems call, each holding the URI list it received.
    QList<QStringList> shown;

public Q_SLOTS:
    // Exported by name over D-Bus; the second argument is ignored.
    void ShowItems(const QStringList &uris, const QString &) { shown.append(uris); }
};

class DesktopUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Named to match the "open" slot passed to QDesktopServices::setUrlHandler, which calls it for
    // every file URL.
    void open(const QUrl &url) { opened.append(url); }
};

class ExportFollowUpActionsTest : public testing::Test
{
protected:
    // A private bus for the whole suite, so no desktop's file manager is ever reached.
    static void SetUpTestSuite()
    {
        // Raw pointer in a static member, deleted in TearDownTestSuite.
        s_bus = new QProcess;
        s_bus->start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address")});
        ASSERT_TRUE(s_bus->waitForReadyRead(10000));
        // --print-address makes the daemon write its address as its first output line; putting it
        // in DBUS_SESSION_BUS_ADDRESS points sessionBus() at this daemon.
        qputenv("DBUS_SESSION_BUS_ADDRESS", s_bus->readLine().trimmed());
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }

    static void TearDownTestSuite()
    {
        s_bus->kill();
        s_bus->waitForFinished();
        delete s_bus;
    }

    void SetUp() override
    {
        // Every file URL opened through QDesktopServices now lands in m_desktop instead of an
        // application.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "open");
        // PATH is saved because recordingMail and some tests replace it wholesale.
        m_path = qgetenv("PATH");
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("PATH", m_path);
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Unregistered after each test, so a test that never calls offerFileManager sees no file
        // manager.
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    }

    void offerFileManager()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // ExportAllSlots makes ShowItems callable on the bus under the interface named in the
        // class info.
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"),
                                       &m_fileManager, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }

    QString makeFile(const QString &name)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        // One byte is enough; the tests only need the file to exist.
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return path;
    }

    // Puts a recording xdg-email first and alone on PATH; returns the file it writes its
    // arguments into, one a line.
    QString recordingMail()
    {
        const QString bin = m_folder.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        const QString record = m_folder.filePath(QStringLiteral("mail-arguments"));
        QFile script(bin + QStringLiteral("/xdg-email"));
        script.open(QIODevice::WriteOnly);
        // The script writes to a .part file and renames it, so the record appears only once
        // complete and a test polling for it never reads half of it; mv is called by absolute path
        // because PATH will hold nothing but this folder.
        script.write(
            "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '" +
            record.toUtf8() + ".part'\n/bin/mv '" + record.toUtf8() + ".part' '" + record.toUtf8() +
            "'\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        script.close();
        // PATH is replaced, not extended, so this xdg-email is the only one that can be found.
        qputenv("PATH", QFile::encodeName(bin));
        return record;
    }

    static inline QProcess *s_bus = nullptr;
    QTemporaryDir m_folder;
    FileManagerService m_fileManager;
    DesktopUrls m_desktop;
    QByteArray m_path;
};

TEST_F(ExportFollowUpActionsTest, RevealAsksTheFileManagerToSelectTheFileOrPackage)
{
    offerFileManager();
    const QString file = makeFile(QStringLiteral("회의록 #1.pdf"));
    const QString package = m_folder.filePath(QStringLiteral("노트.rtfd"));
    QDir().mkpath(package);
    ExportFollowUpActions actions;
    actions.reveal(file);
    actions.reveal(package);
    // Each reveal sends one fully encoded URI; "회의록 #1.pdf" shows that spaces, "#" and Korean are
    // percent-encoded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_fileManager.shown.size() == 2; }, 5000));
    EXPECT_EQ(m_fileManager.shown[0],
              QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(m_fileManager.shown[1],
              QStringList{QUrl::fromLocalFile(package).toString(QUrl::FullyEncoded)});
    // A short extra wait, so that a late fallback to opening the folder would still be caught.
    QTest::qWait(100);
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

TEST_F(ExportFollowUpActionsTest, RevealWithoutAFileManagerOpensTheFolder)
{
    const QString file = makeFile(QStringLiteral("a.md"));
    ExportFollowUpActions actions;
    actions.reveal(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.opened.isEmpty(); }, 5000));
    // With no FileManager1 registered, reveal opens the containing folder, not the file.
    EXPECT_EQ(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(m_folder.path())});
}

TEST_F(ExportFollowUpActionsTest, OpenHandsTheFileOrPackageToTheDesktop)
{
    const QString package = m_folder.filePath(QStringLiteral("노트.rtfd"));
    QDir().mkpath(package);
    const QString file = makeFile(QStringLiteral("-n.txt"));
    ExportFollowUpActions actions;
    actions.open(package);
    actions.open(file);
    // Checked straight after the calls with no wait, so open reaches the handler at once; the
    // package directory itself is opened, not its contents.
    EXPECT_EQ(m_desktop.opened,
              (QList<QUrl>{QUrl::fromLocalFile(package), QUrl::fromLocalFile(file)}));
}

TEST_F(ExportFollowUpActionsTest, EmailAttachesTheAbsolutePathAsOneArgument)
{
    const QString record = recordingMail();
    // A name that reads like an option, and one a shell would split or expand.
    for (const QString &name : {QStringLiteral("-n.pdf"), QStringLiteral("a b $(x) ';'.pdf")}) {
        // Removed first, so the wait below sees this round's record and not the previous one.
        QFile::remove(record);
        const QString path = makeFile(name);
        const QString previous = QDir::currentPath();
        // name is relative; the working folder is changed so it names the file just made, then
        // restored right after the call, so the script must receive the already-absolute path.
        QDir::setCurrent(m_folder.path());
        ExportFollowUpActions().email(name);
        QDir::setCurrent(previous);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
        QFile file(record);
        file.open(QIODevice::ReadOnly);
        EXPECT_EQ(QString::fromUtf8(file.readAll()),
                  QStringLiteral("--attach\n") + QDir(m_folder.path()).absoluteFilePath(name) +
                      QLatin1Char('\n'));
    }
}

// The model's own follow-ups, as the sheet uses them: nothing before an export, then always the
// latest file, an RTFD package itself.
TEST_F(ExportFollowUpActionsTest, TheModelActsThroughTheDesktopOnItsLatestExport)
{
    offerFileManager();
    const QString record = recordingMail();
    FakeSavePrompt prompt;
    ExportViewModel model(
        ExportUseCase(fakeRenderers(std::make_shared<RendererLog>(), QStringLiteral("<p>본문</p>")),
                      std::nullopt),
        &prompt);
    model.revealInFileManager();
    model.openExportedFile();
    model.shareViaEmail();
    // Before any export there is no path, so the three calls must do nothing within 200 ms.
    QTest::qWait(200);
    EXPECT_TRUE(m_fileManager.shown.isEmpty());
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(record));

    const Note note;
    const EditorDocument document({paragraph(QStringLiteral("본문"))});
    // The leading dash makes the package name look like an option to xdg-email.
    const QString package = m_folder.filePath(QStringLiteral("-둘째.rtfd"));
    for (const auto &[format, path] :
         {std::pair{ExportFormat::markdown, m_folder.filePath(QStringLiteral("첫째.md"))},
          std::pair{ExportFormat::rtfd, package}}) {
        prompt.path = path;
        model.setFormat(format);
        model.exportNote(note, QStringLiteral("제목"), document);
        // Each export must finish before the next starts, so lastExportedPath ends as the RTFD
        // package.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.lastExportedPath() == path; }, 20000));
    }
    ASSERT_TRUE(QFileInfo(package).isDir());

    model.revealInFileManager();
    model.openExportedFile();
    model.shareViaEmail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fileManager.shown.isEmpty(); }, 5000));
    // Only the latest export, the package, reaches each follow-up.
    EXPECT_EQ(m_fileManager.shown,
              QList<QStringList>{{QUrl::fromLocalFile(package).toString(QUrl::FullyEncoded)}});
    EXPECT_EQ(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(package)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 10000));
    QFile arguments(record);
    arguments.open(QIODevice::ReadOnly);
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()),
              QStringLiteral("--attach\n") + package + QLatin1Char('\n'));
}

TEST_F(ExportFollowUpActionsTest, EmailWithoutXdgEmailDoesNothing)
{
    // PATH now lacks xdg-email; email must not fall back to opening anything through the desktop.
    qputenv("PATH", QFile::encodeName(m_folder.path()));
    ExportFollowUpActions().email(makeFile(QStringLiteral("a.pdf")));
    QTest::qWait(100);
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

} // namespace
} // namespace mossleaf

#include "ExportFollowUpActionsTest.moc"
