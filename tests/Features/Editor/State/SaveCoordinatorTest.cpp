#include "Features/Editor/State/SaveCoordinator.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"

#include <QPointer>
#include <QPromise>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

QFuture<void> ready()
{
    return QtFuture::makeReadyFuture();
}

TEST(SaveCoordinatorTest, FlushWithNothingRegisteredFinishesAtOnce)
{
    SaveCoordinator coordinator;
    EXPECT_TRUE(coordinator.flushAll().isFinished());
    coordinator.unregisterFlush(QUuid::createUuid());
    EXPECT_TRUE(coordinator.flushAll().isFinished());
}

TEST(SaveCoordinatorTest, RegisteringTwiceUnderOneIdKeepsTheLaterAction)
{
    SaveCoordinator coordinator;
    const QUuid id = QUuid::createUuid();
    QStringList runs;
    coordinator.registerFlush(id, [&] {
        runs.append("earlier");
        return ready();
    });
    coordinator.registerFlush(id, [&] {
        runs.append("later");
        return ready();
    });
    await(coordinator.flushAll());
    EXPECT_EQ(runs, QStringList({"later"}));
    EXPECT_TRUE(coordinator.isRegistered(id)) << "entries stay after a run";
}

TEST(SaveCoordinatorTest, RunsActionsOneAfterAnotherAndWaitsForEach)
{
    SaveCoordinator coordinator;
    QStringList events;
    auto slow = std::make_shared<QPromise<void>>();
    coordinator.registerFlush(QUuid::createUuid(), [&events, slow] {
        events.append("start");
        slow->start();
        return slow->future();
    });
    coordinator.registerFlush(QUuid::createUuid(), [&events, slow] {
        events.append("start");
        slow->start();
        return slow->future();
    });
    const QFuture<void> all = coordinator.flushAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(events, QStringList({"start"})) << "the second waits for the first";
    EXPECT_FALSE(all.isFinished());
    slow->finish();
    await(all);
    EXPECT_EQ(events, QStringList({"start", "start"}));
}

TEST(SaveCoordinatorTest, PaneRegisteredDuringARunIsLeftForTheNextRun)
{
    SaveCoordinator coordinator;
    QStringList runs;
    const QUuid late = QUuid::createUuid();
    coordinator.registerFlush(QUuid::createUuid(), [&] {
        runs.append("first");
        coordinator.registerFlush(late, [&] {
            runs.append("late");
            return ready();
        });
        return ready();
    });
    await(coordinator.flushAll());
    EXPECT_EQ(runs, QStringList({"first"}));
    await(coordinator.flushAll());
    EXPECT_EQ(runs.count("late"), 1);
}

TEST(SaveCoordinatorTest, ActionOfAReleasedOwnerRunsWithoutEffectAndOthersStillRun)
{
    SaveCoordinator coordinator;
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
    await(coordinator.flushAll());
    EXPECT_EQ(ownerFlushes, 0);
    EXPECT_EQ(otherFlushes, 1);
}

TEST(SaveCoordinatorTest, FlushWaitsForWritesLeftByClosedPanes)
{
    SaveCoordinator coordinator;
    auto write = std::make_shared<QPromise<void>>();
    write->start();
    coordinator.addPendingWrite(write->future());
    const QFuture<void> all = coordinator.flushAll();
    QCoreApplication::processEvents();
    EXPECT_FALSE(all.isFinished());
    write->finish();
    await(all);
}

} // namespace
} // namespace mossleaf
