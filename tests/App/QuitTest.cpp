/*
 * Tests the quit path. QuitSequence runs a store step, then a refresh step, then an exit step,
 * bounded by a time limit. AppDelegate drives that sequence from terminate and resign-active
 * events, using flushes registered with the shared SaveCoordinator. The in-process tests record
 * the order and count of these steps. The last test runs the QuitChild executable, sends it
 * SIGTERM, and then reads its database and widget snapshot. Each fixture instance has its own
 * flush ID, which TearDown unregisters before waiting for storage work.
 */
#include "App/AppDelegate.h"
#include "App/AppEnvironment.h"
#include "App/QuitSequence.h"
#include "AppTestSupport.h"
#include "Features/Editor/State/SaveCoordinator.h"
#include "Foundation/UuidText.h"
#include "LogCapture.h"
#include "Services/WidgetSnapshotService.h"
#include "Services/WidgetSnapshotStore.h"
#include "Storage/DatabaseManager.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <csignal>
#include <gtest/gtest.h>

using namespace mossleaf;
using namespace std::chrono_literals;

namespace {

bool snapshotHolds(const QString &title)
{
    const std::optional<WidgetSnapshot> snapshot = WidgetSnapshotStore::read();
    if (!snapshot)
        return false;
    for (const WidgetNoteSummary &note : snapshot->notes)
        if (note.title == title)
            return true;
    return false;
}

class QuitTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Removes this test's flush from the process-wide coordinator so later tests never run it,
        // then lets pending storage work finish.
        SaveCoordinator::shared().unregisterFlush(m_flushID);
        settleStorage();
    }

    const QUuid m_flushID = QUuid::createUuid();
};

TEST_F(QuitTest, QuitThatCannotFinishEndsAtTheTimeLimit)
{
    LogCapture quitLog("com.mossleaf.app.quit");
    // A started promise that is never finished during the wait gives a store step that cannot
    // complete, which forces the 300 ms limit.
    QPromise<void> neverStored;
    neverStored.start();
    int stores = 0;
    int refreshes = 0;
    int exits = 0;
    QuitSequence quit({[&] {
                           ++stores;
                           return neverStored.future();
                       },
                       [&] {
                           ++refreshes;
                           return QtFuture::makeReadyFuture();
                       },
                       [&] { ++exits; }},
                      300ms);
    QElapsedTimer elapsed;
    elapsed.start();
    quit.start();
    // A second start while the sequence runs must not repeat the store step, so stores stays at 1.
    quit.start();
    EXPECT_TRUE(quit.isRunning());
    ASSERT_TRUE(waitFor([&] { return exits > 0; }, 5000));
    // 290 rather than 300 leaves room for timer slack.
    EXPECT_GE(elapsed.elapsed(), 290);
    EXPECT_EQ(stores, 1);
    // Refresh never runs because the store step never finished. The limit goes straight to exit
    // and logs exactly one message.
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(quit.ranOutOfTime());
    EXPECT_TRUE(quit.hasExited());
    ASSERT_EQ(quitLog.messages().size(), 1);
    EXPECT_TRUE(quitLog.messages().first().contains("pane edits were still being stored"));

    // Whatever finishes afterwards exits nothing a second time.
    neverStored.finish();
    QCoreApplication::processEvents();
    quit.start();
    EXPECT_EQ(exits, 1);
}

TEST_F(QuitTest, QuitStoresEditsThenRefreshesTheSnapshotThenExitsOnce)
{
    const std::shared_ptr<AppEnvironment> environment = AppEnvironment::bootstrap();
    settleStorage();
    const Note note = environment->noteUseCase().createNote(std::nullopt);
    QStringList order;
    int flushes = 0;
    // The flush saves a new title on the storage pool after a 100 ms pause. The exit sees that
    // title in the snapshot only if the sequence waited for the store and then for the refresh.
    SaveCoordinator::shared().registerFlush(m_flushID, [&] {
        ++flushes;
        order.append("flush");
        Note edited = note;
        edited.title = "저장된 제목";
        // Stored later on the storage thread, as a pane's flush is.
        return QtConcurrent::run(StorageExecutor::pool(), [environment, edited] {
            QThread::msleep(100);
            environment->noteUseCase().save(edited);
        });
    });
    int exits = 0;
    AppDelegate delegate(
        [&] {
            ++exits;
            order.append(snapshotHolds("저장된 제목") ? "exit after snapshot" : "exit too early");
        },
        QuitSequence::defaultTimeLimit);

    // Terminating twice and then resigning active must still produce one flush and one exit, in
    // the order flush then exit after snapshot.
    delegate.applicationShouldTerminate();
    delegate.applicationShouldTerminate();
    // Going to the background while quitting starts no second flush.
    delegate.applicationWillResignActive();
    ASSERT_TRUE(waitFor([&] { return exits > 0; }));
    settleStorage();
    EXPECT_EQ(order, QStringList({"flush", "exit after snapshot"}));
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(delegate.quitSequence().ranOutOfTime());
}

TEST_F(QuitTest, ResigningActiveStoresEditsAndRefreshesWithoutExiting)
{
    const std::shared_ptr<AppEnvironment> environment = AppEnvironment::bootstrap();
    settleStorage();
    const Note note = environment->noteUseCase().createNote(std::nullopt);
    SaveCoordinator::shared().registerFlush(m_flushID, [&] {
        Note edited = note;
        edited.title = "배경으로 가기 전";
        return QtConcurrent::run(StorageExecutor::pool(), [environment, edited] {
            environment->noteUseCase().save(edited);
        });
    });
    int exits = 0;
    AppDelegate delegate([&] { ++exits; }, QuitSequence::defaultTimeLimit);
    // Resigning active alone stores and refreshes. The title reaching the snapshot proves both
    // ran, and exits stays at 0 with no sequence left running.
    delegate.applicationWillResignActive();
    ASSERT_TRUE(waitFor([] { return snapshotHolds("배경으로 가기 전"); }));
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(delegate.quitSequence().isRunning());
}

// The real quit path in a process of its own: an edit typed into a pane and still waiting for
// its autosave pause when SIGTERM arrives is stored before the exit; one that can no longer be
// stored because another writer came first is kept as a revision.
TEST_F(QuitTest, TerminationSignalKeepsTheEditWaitingForItsPause)
{
    const QString typed = QStringLiteral("종료 직전에 쓴 글");
    // One pass without a conflict and one where another writer stores the note before the pane's
    // edit.
    for (const bool conflict : {false, true}) {
        SCOPED_TRACE(conflict ? "another writer came first" : "edit waiting for its pause");
        // Each pass starts from an empty data home, so the child builds a fresh database and the
        // snapshot holds exactly one note.
        QDir(dataHome()).removeRecursively();
        RuntimeDirectory runtime;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child create its windows without a display. A runtime
        // directory of its own is passed in as well.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        // The child gets the same data and config locations as this process, so its database and
        // snapshot end up where this test reads them.
        environment.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
        environment.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
        child.setProcessEnvironment(environment);
        // The child's stderr is forwarded, while stdout stays readable for its "staged" line.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments = {typed};
        if (conflict)
            arguments.append("--conflict");
        child.start(QStringLiteral(MOSSLEAF_QUIT_CHILD), arguments);
        ASSERT_TRUE(child.waitForStarted());
        QString noteID;
        // Polls for the "staged <id>" line and also stops if the child exits, so a crashed child
        // fails the next assert instead of using the full 30 seconds. mid(7) drops the seven
        // characters of "staged ".
        ASSERT_TRUE(waitFor(
            [&] {
                const QString line = QString::fromUtf8(child.readLine()).trimmed();
                if (line.startsWith("staged "))
                    noteID = line.mid(7);
                return !noteID.isEmpty() || child.state() == QProcess::NotRunning;
            },
            30000));
        ASSERT_FALSE(noteID.isEmpty());
        ::kill(pid_t(child.processId()), SIGTERM);
        ASSERT_TRUE(child.waitForFinished(15000));
        // A normal exit with code 0 means the signal led the app through its own quit path.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);

        DatabaseManager database(QDir(dataHome()).filePath("Mossleaf/Mossleaf.sqlite"));
        // Runs a query with the note id bound and returns the first column of each row, with null
        // read as an empty string.
        const auto texts = [&](const QString &sql) {
            return database.query(sql, {DatabaseValue::text(noteID)}, [](const StatementRow &row) {
                return row.text(0).value_or(QString());
            });
        };
        const QStringList kept = texts("SELECT plain_text FROM note_revision WHERE note_id = ? "
                                       "AND reason = 'beforeConflictResolution';");
        const std::optional<WidgetSnapshot> snapshot = WidgetSnapshotStore::read();
        ASSERT_TRUE(snapshot);
        ASSERT_EQ(snapshot->notes.size(), 1);
        // On conflict, the note keeps the other writer's text and the typed text survives as one
        // beforeConflictResolution revision. Otherwise the note holds the typed text, no revision
        // exists, and the snapshot preview shows the typed text.
        if (conflict) {
            EXPECT_EQ(texts("SELECT plain_text FROM note WHERE id = ?;"),
                      QStringList({"다른 창에서 쓴 글"}));
            EXPECT_EQ(kept, QStringList({typed}));
        } else {
            EXPECT_EQ(texts("SELECT plain_text FROM note WHERE id = ?;"), QStringList({typed}));
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(snapshot->notes.first().preview, typed);
        }
    }
}

} // namespace
