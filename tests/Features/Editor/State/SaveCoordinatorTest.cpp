/*
 * Checks SaveCoordinator, which runs the flush action each pane registered under its id, and the
 * writes queued for closed panes, then gathers a FlushReport of the edits still unstored. Each
 * test owns a coordinator with its own ManualClock, so the time limit passed to flushAll is
 * reached only when the test advances the clock. Every action returns a future: ready() stands for
 * a flush that ended at once, and a started QPromise stands for one that hangs. A registration can
 * also give a function that is asked, after the flush, what the pane still holds.
 */
#include "Features/Editor/State/SaveCoordinator.h"
#include "ManualClock.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <QPointer>
#include <QPromise>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

using std::chrono::seconds;

QFuture<void> ready()
{
    return QtFuture::makeReadyFuture();
}

// Fresh pane and note ids on each call, so two edit sets never share ids.
UnstoredEdits editsOf(const QString &title, const QString &reason = QString())
{
    return UnstoredEdits{QUuid::createUuid(), QUuid::createUuid(), title, reason};
}

// A coordinator with its own clock, so the time limit is reached when the test says so.
class SaveCoordinatorTest : public testing::Test
{
protected:
    // Waits with the event loop running; if the report never finishes, await fails the test and an
    // empty report is returned.
    FlushReport flushAll()
    {
        const QFuture<FlushReport> report = coordinator.flushAll(seconds(10));
        await(report);
        return report.isFinished() ? report.result() : FlushReport{};
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    SaveCoordinator coordinator{clock};
};

TEST_F(SaveCoordinatorTest, FlushWithNothingRegisteredFinishesAtOnce)
{
    // With no entries the future is finished when flushAll returns, and unregistering an id never
    // registered leaves that so.
    EXPECT_TRUE(coordinator.flushAll(seconds(10)).isFinished());
    coordinator.unregisterFlush(QUuid::createUuid());
    const QFuture<FlushReport> report = coordinator.flushAll(seconds(10));
    ASSERT_TRUE(report.isFinished());
    EXPECT_TRUE(report.result().allStored());
}

TEST_F(SaveCoordinatorTest, RegisteringTwiceUnderOneIdKeepsTheLaterAction)
{
    const QUuid id = QUuid::createUuid();
    QStringList runs;
    coordinator.registerFlush(id, [&] {
        runs.append("earlier");
        return ready();
    });
    // The second registration under the same id replaces the first, so only the later action runs.
    coordinator.registerFlush(id, [&] {
        runs.append("later");
        return ready();
    });
    flushAll();
    EXPECT_EQ(runs, QStringList({"later"}));
    EXPECT_TRUE(coordinator.isRegistered(id)) << "entries stay after a run";
}

// One pane whose page never answers must not hold back another pane's flush, nor the quit.
TEST_F(SaveCoordinatorTest, PanesFlushIndependentlyAndTheTimeLimitEndsTheRun)
{
    // Started and never finished, so this pane's flush hangs until the time limit.
    auto hanging = std::make_shared<QPromise<void>>();
    hanging->start();
    const UnstoredEdits held = editsOf("멈춘 창", "아직 저장하지 못했습니다.");
    bool otherFlushed = false;
    coordinator.registerFlush(
        held.paneInstanceID, [hanging] { return hanging->future(); }, [held] { return held; });
    coordinator.registerFlush(
        QUuid::createUuid(),
        [&] {
            otherFlushed = true;
            return ready();
        },
        [] { return std::optional<UnstoredEdits>(); });

    const QFuture<FlushReport> report = coordinator.flushAll(seconds(5));
    // A single pass of the event loop lets the other action run, so the actions do not wait on
    // each other.
    QCoreApplication::processEvents();
    EXPECT_TRUE(otherFlushed) << "the second pane waited for the first";
    // 4.9 of the 5 seconds leaves the run open. The last 0.1 reaches the limit, and the report
    // then lists what the hanging pane holds.
    clock->advance(4.9);
    QCoreApplication::processEvents();
    EXPECT_FALSE(report.isFinished());
    clock->advance(0.1);
    await(report);
    EXPECT_EQ(report.result().unstored, QList<UnstoredEdits>({held}));
    EXPECT_FALSE(report.result().allStored());
}

TEST_F(SaveCoordinatorTest, ReportsWhatEachPaneStillHoldsAfterItsFlush)
{
    const UnstoredEdits refused = editsOf("디스크 오류", "disk full");
    // Both flushes end at once; only the pane whose function returns edits is listed.
    coordinator.registerFlush(
        refused.paneInstanceID, [] { return ready(); }, [refused] { return refused; });
    coordinator.registerFlush(
        QUuid::createUuid(), [] { return ready(); }, [] { return std::optional<UnstoredEdits>(); });
    EXPECT_EQ(flushAll().unstored, QList<UnstoredEdits>({refused}));
}

TEST_F(SaveCoordinatorTest, PaneRegisteredDuringARunIsLeftForTheNextRun)
{
    QStringList runs;
    const QUuid late = QUuid::createUuid();
    coordinator.registerFlush(QUuid::createUuid(), [&] {
        runs.append("first");
        // Registered while the run is going, so this run calls only the entries it began with, and
        // the next run calls the late one once.
        coordinator.registerFlush(late, [&] {
            runs.append("late");
            return ready();
        });
        return ready();
    });
    flushAll();
    EXPECT_EQ(runs, QStringList({"first"}));
    flushAll();
    EXPECT_EQ(runs.count("late"), 1);
}

TEST_F(SaveCoordinatorTest, ActionOfAReleasedOwnerRunsWithoutEffectAndOthersStillRun)
{
    auto owner = std::make_unique<QObject>();
    int ownerFlushes = 0;
    int otherFlushes = 0;
    coordinator.registerFlush(QUuid::createUuid(),
                              [guard = QPointer<QObject>(owner.get()), &ownerFlushes] {
                                  if (guard)
                                      ++ownerFlushes;
                                  return ready();
                              });
    // A continuation cancelled with its owner must not stop the run.
    auto cancelled = std::make_shared<QPromise<void>>();
    // The returned future ends cancelled, and the run still counts it as done and reports
    // everything stored.
    coordinator.registerFlush(QUuid::createUuid(), [cancelled] {
        cancelled->start();
        cancelled->future().cancel();
        cancelled->finish();
        return cancelled->future();
    });
    coordinator.registerFlush(QUuid::createUuid(), [&] {
        ++otherFlushes;
        return ready();
    });
    owner.reset();
    EXPECT_TRUE(flushAll().allStored());
    EXPECT_EQ(ownerFlushes, 0);
    EXPECT_EQ(otherFlushes, 1);
}

// A closed pane's write that failed is tried again by the next flush, and reported until it
// stores.
TEST_F(SaveCoordinatorTest, WritesOfClosedPanesAreWaitedForRetriedAndReported)
{
    const UnstoredEdits edits = editsOf("닫힌 창");
    int attempts = 0;
    bool diskFull = true;
    auto firstRun = std::make_shared<QPromise<std::optional<UnstoredEdits>>>();
    firstRun->start();
    // addWrite queues a closed pane's write, and each flush calls it again while it returns
    // unstored edits. Attempt 1 hangs on firstRun, attempt 2 fails with disk full, and attempt 3
    // stores.
    coordinator.addWrite(edits, [&, firstRun]() -> QFuture<std::optional<UnstoredEdits>> {
        if (++attempts == 1)
            return firstRun->future();
        if (diskFull)
            return QtFuture::makeReadyFuture(std::optional(
                UnstoredEdits{edits.paneInstanceID, edits.noteID, edits.title, "disk full"}));
        return QtFuture::makeReadyFuture(std::optional<UnstoredEdits>());
    });

    // This flush starts attempt 1 and cannot finish before it does.
    const QFuture<FlushReport> waiting = coordinator.flushAll(seconds(10));
    QCoreApplication::processEvents();
    EXPECT_FALSE(waiting.isFinished()) << "the flush waits for the write already running";
    // Ending attempt 1 with "locked" ends the waiting flush with that reason.
    firstRun->addResult(
        std::optional(UnstoredEdits{edits.paneInstanceID, edits.noteID, edits.title, "locked"}));
    firstRun->finish();
    await(waiting);
    ASSERT_EQ(waiting.result().unstored.size(), 1);
    EXPECT_EQ(waiting.result().unstored.first().reason, "locked");

    EXPECT_EQ(flushAll().unstored.first().reason, "disk full");
    EXPECT_EQ(attempts, 2);
    diskFull = false;
    EXPECT_TRUE(flushAll().allStored());
    EXPECT_EQ(attempts, 3);
    // Once a write has stored it is dropped, so this flush does not call it.
    EXPECT_TRUE(flushAll().allStored());
    EXPECT_EQ(attempts, 3) << "a stored write is not run again";
}

} // namespace
} // namespace mossleaf
