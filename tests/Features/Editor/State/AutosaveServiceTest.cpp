/*
 * Tests the autosave service's debounce over a manual clock. Each schedule replaces the waiting
 * note and restarts the pause. When the pause ends, the save action is called with the latest
 * note, and the future it returns tells the service when that save is done. SaveRecorder logs
 * every save and can return an unfinished promise to keep one save running.
 */
#include "Features/Editor/State/AutosaveService.h"
#include "ManualClock.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QPromise>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {
namespace {

// The pause in milliseconds; the clock advances in seconds, so 0.3 reaches it.
constexpr quint64 pause = 300;

Note noteTitled(const QString &title)
{
    Note note;
    note.title = title;
    return note;
}

// Records the notes handed to the save action; a save can be held open to model a slow store.
struct SaveRecorder
{
    QStringList saved;
    std::shared_ptr<QPromise<void>> heldSave;
    bool holdNext = false;

    AutosaveService::SaveAction action()
    {
        return [this](const Note &note) {
            saved.append(note.title);
            // Only the save after holdNext is set is held open; the ones after it finish at once.
            if (!holdNext)
                return QtFuture::makeReadyFuture();
            holdNext = false;
            // The promise lives in a shared pointer so that the test can finish it after the
            // action has returned.
            heldSave = std::make_shared<QPromise<void>>();
            heldSave->start();
            return heldSave->future();
        };
    }
};

// The service over a clock the test moves, in seconds.
class AutosaveServiceTest : public testing::Test
{
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    SaveRecorder recorder;
    AutosaveService service{recorder.action(), pause, clock};
};

TEST(AutosaveServiceDefaultsTest, DefaultPauseIs600Milliseconds)
{
    SaveRecorder recorder;
    const AutosaveService service(recorder.action());
    // 600 ms expressed in nanoseconds.
    EXPECT_EQ(service.debounceNanoseconds(), 600'000'000u);
}

TEST_F(AutosaveServiceTest, BurstOfEditsSavesOnlyTheLastNoteAfterItsOwnPause)
{
    service.schedule(noteTitled("first"));
    clock->advance(0.1);
    service.schedule(noteTitled("second"));
    // The second note was scheduled at 0.1 s, so it is due at 0.4 s: nothing is saved by 0.39 s,
    // and only the second note is saved by 0.41 s.
    clock->advance(0.29);
    EXPECT_TRUE(recorder.saved.isEmpty()) << "the second scheduling restarted the pause";
    clock->advance(0.02);
    EXPECT_EQ(recorder.saved, QStringList({"second"}));
    clock->advance(1);
    EXPECT_EQ(recorder.saved, QStringList({"second"}));
    EXPECT_FALSE(service.isPending());
}

TEST_F(AutosaveServiceTest, SchedulingDuringARunningSaveSavesAgainAfterAFullPause)
{
    recorder.holdNext = true;
    service.schedule(noteTitled("first"));
    clock->advance(0.3);
    // A set heldSave means the first save has started and is still running.
    ASSERT_TRUE(recorder.heldSave);
    service.schedule(noteTitled("second"));
    recorder.heldSave->finish();
    // Scheduled and finished at 0.3 s, the second save waits a full pause and comes only after 0.6
    // s.
    clock->advance(0.29);
    EXPECT_EQ(recorder.saved, QStringList({"first"}));
    clock->advance(0.02);
    EXPECT_EQ(recorder.saved, QStringList({"first", "second"}));
}

TEST_F(AutosaveServiceTest, FlushSavesTheGivenNoteAtOnceAndDropsTheWaitingOne)
{
    service.schedule(noteTitled("waiting"));
    const QFuture<void> flushed = service.flush(noteTitled("flushed"));
    // The action returns a ready future, so the flushed save is finished at once.
    EXPECT_TRUE(flushed.isFinished());
    EXPECT_EQ(recorder.saved, QStringList({"flushed"}));
    clock->advance(1);
    EXPECT_EQ(recorder.saved, QStringList({"flushed"}));

    // Flushing with nothing waiting still saves the given note.
    service.flush(noteTitled("idle"));
    EXPECT_EQ(recorder.saved, QStringList({"flushed", "idle"}));
}

TEST_F(AutosaveServiceTest, CancelDropsTheWaitingSave)
{
    service.schedule(noteTitled("dropped"));
    service.cancel();
    EXPECT_FALSE(service.isPending());
    clock->advance(1);
    EXPECT_TRUE(recorder.saved.isEmpty());
}

TEST(AutosaveServiceReleaseTest, ReleasedServiceStillSavesOnceWhenThePauseEnds)
{
    const auto clock = std::make_shared<ManualClock>();
    SaveRecorder recorder;
    auto service = std::make_unique<AutosaveService>(recorder.action(), pause, clock);
    service->schedule(noteTitled("orphan"));
    clock->advance(0.1);
    // Destroying the service at 0.1 s does not cancel its waiting save. The save still runs once,
    // at 0.3 s.
    service.reset();
    clock->advance(0.19);
    EXPECT_TRUE(recorder.saved.isEmpty());
    clock->advance(0.02);
    EXPECT_EQ(recorder.saved, QStringList({"orphan"}));
    clock->advance(1);
    EXPECT_EQ(recorder.saved, QStringList({"orphan"}));
}

} // namespace
} // namespace mossleaf
