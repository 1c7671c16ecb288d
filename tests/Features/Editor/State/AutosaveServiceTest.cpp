#include "Features/Editor/State/AutosaveService.h"
#include "QtPrinters.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {
namespace {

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
            if (!holdNext)
                return QtFuture::makeReadyFuture();
            holdNext = false;
            heldSave = std::make_shared<QPromise<void>>();
            heldSave->start();
            return heldSave->future();
        };
    }
};

TEST(AutosaveServiceTest, DefaultPauseIs600Milliseconds)
{
    SaveRecorder recorder;
    const AutosaveService service(recorder.action());
    EXPECT_EQ(service.debounceNanoseconds(), 600'000'000u);
}

TEST(AutosaveServiceTest, BurstOfEditsSavesOnlyTheLastNoteAfterItsOwnPause)
{
    SaveRecorder recorder;
    AutosaveService service(recorder.action(), pause);
    service.schedule(noteTitled("first"));
    QTest::qWait(pause / 3);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    service.schedule(noteTitled("second"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.saved.isEmpty(); }, 2000));
    // The second scheduling restarted the pause (a coarse timer may end a little early).
    EXPECT_GE(sinceSecond.elapsed(), qint64(pause * 9 / 10));
    QTest::qWait(pause * 2);
    EXPECT_EQ(recorder.saved, QStringList({"second"}));
    EXPECT_FALSE(service.isPending());
}

TEST(AutosaveServiceTest, SchedulingDuringARunningSaveSavesAgainAfterAFullPause)
{
    SaveRecorder recorder;
    AutosaveService service(recorder.action(), pause);
    recorder.holdNext = true;
    service.schedule(noteTitled("first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.heldSave != nullptr; }, 2000));
    service.schedule(noteTitled("second"));
    recorder.heldSave->finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.saved.size() == 2; }, 2000));
    EXPECT_EQ(recorder.saved, QStringList({"first", "second"}));
}

TEST(AutosaveServiceTest, FlushSavesTheGivenNoteAtOnceAndDropsTheWaitingOne)
{
    SaveRecorder recorder;
    AutosaveService service(recorder.action(), pause);
    service.schedule(noteTitled("waiting"));
    const QFuture<void> flushed = service.flush(noteTitled("flushed"));
    EXPECT_TRUE(flushed.isFinished());
    EXPECT_EQ(recorder.saved, QStringList({"flushed"}));
    QTest::qWait(pause * 2);
    EXPECT_EQ(recorder.saved, QStringList({"flushed"}));

    service.flush(noteTitled("idle"));
    EXPECT_EQ(recorder.saved, QStringList({"flushed", "idle"}));
}

TEST(AutosaveServiceTest, CancelDropsTheWaitingSave)
{
    SaveRecorder recorder;
    AutosaveService service(recorder.action(), pause);
    service.schedule(noteTitled("dropped"));
    service.cancel();
    EXPECT_FALSE(service.isPending());
    QTest::qWait(pause * 2);
    EXPECT_TRUE(recorder.saved.isEmpty());
}

TEST(AutosaveServiceTest, ReleasedServiceStillSavesOnceWhenThePauseEnds)
{
    SaveRecorder recorder;
    auto service = std::make_unique<AutosaveService>(recorder.action(), pause);
    service->schedule(noteTitled("orphan"));
    service.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.saved.isEmpty(); }, 2000));
    QTest::qWait(pause * 2);
    EXPECT_EQ(recorder.saved, QStringList({"orphan"}));
}

} // namespace
} // namespace mossleaf
