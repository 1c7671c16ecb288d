/*
 * Exercises NoteGraphViewModel against a ServiceDatabase's note store. recompute builds nodes and
 * edges in the background and publishes them. step advances the force simulation once, and drag,
 * pin, release, hide and show steer it by hand. Tests that check forces hide the model after
 * recomputing, so only their own step calls move nodes.
 */
#include "Features/NoteGraph/NoteGraphViewModel.h"

#include "Document/EditorDocument.h"
#include "ServiceDatabase.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

using Vector3 = NoteGraphViewModel::Vector3;

class NoteGraphViewModelTest : public testing::Test
{
protected:
    // Saves a note with the given title and plain text, then reads it back from the store, so the
    // returned copy matches what the model loads.
    Note addNote(const QString &title, const QString &text)
    {
        Note note = services.notes.createNote(std::nullopt);
        services.notes.save(
            NoteUseCase::updatedNote(note, title, EditorDocument::fromPlainText(text), text));
        return services.notes.note(note.id).value();
    }

    // Returns whether, within 10 s, the future finished and the model stopped reporting that it
    // computes. Both are checked so the test waits for the published state, not just the
    // background work.
    bool recompute()
    {
        QFuture<void> done = model->recompute(800, 600);
        return QTest::qWaitFor([&] { return done.isFinished() && !model->isComputing(); }, 10000);
    }

    ServiceDatabase services;
    std::unique_ptr<NoteGraphViewModel> model =
        std::make_unique<NoteGraphViewModel>(services.notes);
};

TEST_F(NoteGraphViewModelTest, RelatedNotesBecomeNodesAndLonelyOnesDoNot)
{
    // The first note has an empty title, the third shares no words with any other, and the fourth
    // is only whitespace. Only the first two should therefore become nodes joined by the single
    // edge.
    const Note first = addNote("", "오늘 회의에서 다음 주 일정을 정했다");
    const Note second = addNote("둘째", "오늘 회의에서 다음 주 일정을 정했다 그리고 예산도");
    addNote("외톨이", "zzzz qqqq");
    addNote("빈 메모", "   \n");
    ASSERT_TRUE(recompute());
    ASSERT_EQ(model->edges().size(), 1);
    ASSERT_EQ(model->nodes().size(), 2);
    QSet<QUuid> ids{model->nodes()[0].id, model->nodes()[1].id};
    EXPECT_EQ(ids, (QSet<QUuid>{first.id, second.id}));
    for (const auto &node : model->nodes()) {
        for (const double coordinate : {node.position.x, node.position.y, node.position.z}) {
            // Initial positions stay within ±34 on every axis.
            EXPECT_GE(coordinate, -34.0);
            EXPECT_LE(coordinate, 34.0);
        }
        // The note saved with an empty title gets the placeholder title.
        if (node.id == first.id)
            EXPECT_EQ(node.title, "제목 없음");
    }
    EXPECT_TRUE(model->isSimulating()) << "a recomputation starts the simulation, hidden or not";

    // Once hidden, a dragged position survives a recomputation and its velocity comes back as
    // zero.
    model->hide();
    model->drag(first.id, {1, 2, 3});
    ASSERT_TRUE(recompute());
    const auto kept = std::find_if(model->nodes().begin(), model->nodes().end(),
                                   [&](const auto &node) { return node.id == first.id; });
    EXPECT_EQ(kept->position, (Vector3{1, 2, 3}));
    EXPECT_EQ(kept->velocity, Vector3{});
}

TEST_F(NoteGraphViewModelTest, ACanvasWithoutAreaChangesNothing)
{
    addNote("a", "같은 내용의 메모");
    addNote("b", "같은 내용의 메모");
    QSignalSpy computing(model.get(), &NoteGraphViewModel::computingChanged);
    // A zero width or a negative height returns without starting any work or signalling.
    model->recompute(0, 600);
    model->recompute(800, -1);
    QTest::qWait(50);
    EXPECT_EQ(computing.count(), 0);
    EXPECT_TRUE(model->nodes().isEmpty());
    EXPECT_FALSE(model->isSimulating());
}

TEST_F(NoteGraphViewModelTest, OnlyTheNewestRecomputationPublishes)
{
    addNote("a", "같은 내용의 메모");
    addNote("b", "같은 내용의 메모");
    // c is added between the two recomputations, so only the newer one sees three notes; a
    // published older result would show two.
    QFuture<void> older = model->recompute(800, 600);
    addNote("c", "같은 내용의 메모");
    QFuture<void> newer = model->recompute(800, 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return older.isFinished() && newer.isFinished(); }, 10000));
    // Gives the newer result time to be published after both futures finish.
    QTest::qWait(20);
    EXPECT_EQ(model->nodes().size(), 3);
    EXPECT_FALSE(model->isComputing());
}

TEST_F(NoteGraphViewModelTest, RepulsionAndSprings)
{
    addNote("a", "같은 내용의 메모");
    addNote("b", "같은 내용의 메모");
    ASSERT_TRUE(recompute());
    model->hide();
    const QUuid a = model->nodes()[0].id;
    const QUuid b = model->nodes()[1].id;
    struct Case
    {
        double distance;
        double expectedVelocity;
    };
    // Velocity after one step from rest: (force) × 0.82. The repulsion pushes away from the
    // other node; the spring of weight 1 adds (distance − 16) × 0.03 toward it.
    const Case cases[] = {
        {1.0, (-112.5 + (1.0 - 16.0) * 0.03) * 0.82},
        {10.0, (-9.0 + (10.0 - 16.0) * 0.03) * 0.82},
        {26.0, (-900.0 / 676.0 + 0.3) * 0.82},
    };
    // At distance 10: (−9 + (10 − 16) × 0.03) × 0.82 = −7.5276, so a moves toward −x and b by the
    // same amount toward +x. At 26, the spring's +0.3 partly offsets the repulsion of 900/676.
    for (const Case &c : cases) {
        model->drag(a, {0, 0, 0});
        model->drag(b, {c.distance, 0, 0});
        model->step();
        EXPECT_NEAR(model->nodes()[0].velocity.x, c.expectedVelocity, 1e-9) << c.distance;
        EXPECT_NEAR(model->nodes()[1].velocity.x, -c.expectedVelocity, 1e-9) << c.distance;
    }
    // Two nodes at the same point must not produce an infinite or NaN position.
    model->drag(a, {5, 5, 5});
    model->drag(b, {5, 5, 5});
    model->step();
    EXPECT_TRUE(model->nodes()[0].position.isFinite());
}

TEST_F(NoteGraphViewModelTest, PinnedNodesHoldAndWallsClampWithoutStopping)
{
    addNote("a", "같은 내용의 메모");
    addNote("b", "같은 내용의 메모");
    ASSERT_TRUE(recompute());
    model->hide();
    const QUuid a = model->nodes()[0].id;
    const QUuid b = model->nodes()[1].id;
    // a is pinned at 100, beyond the wall at 60, and still does not move. b, 10 nearer the origin,
    // is still pushed away from it.
    model->pin(a);
    model->drag(a, {100, 0, 0});
    model->drag(b, {90, 0, 0});
    model->step();
    EXPECT_EQ(model->nodes()[0].position, (Vector3{100, 0, 0})) << "a pinned node moved";
    EXPECT_LT(model->nodes()[1].velocity.x, 0) << "the pinned node still pushes";
    model->release();
    // Once released, a at 59 is pushed past 60 by b's repulsion and clamped there, but its outward
    // velocity is kept.
    model->drag(a, {59, 0, 0});
    model->drag(b, {50, 0, 0});
    model->step();
    EXPECT_EQ(model->nodes()[0].position.x, 60.0);
    EXPECT_GT(model->nodes()[0].velocity.x, 0) << "the clamp keeps the velocity";

    // A NaN target is ignored, and an unknown id adds no node.
    model->drag(a, {std::nan(""), 0, 0});
    EXPECT_EQ(model->nodes()[0].position.x, 60.0);
    model->drag(QUuid::createUuid(), {1, 1, 1});
    EXPECT_EQ(model->nodes().size(), 2);
}

TEST_F(NoteGraphViewModelTest, HidingStopsTheSimulationAndShowingDoesNotRestartIt)
{
    addNote("a", "같은 내용의 메모");
    addNote("b", "같은 내용의 메모");
    model->show();
    ASSERT_TRUE(recompute());
    QSignalSpy steps(model.get(), &NoteGraphViewModel::stepped);
    // At least three stepped signals show that the visible model simulates. After hiding, showing
    // again must leave the frozen snapshot unchanged for 100 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps.count() >= 3; }, 2000));
    model->hide();
    const QList<NoteGraphViewModel::Node> frozen = model->nodes();
    model->show();
    QTest::qWait(100);
    EXPECT_EQ(model->nodes(), frozen);
    EXPECT_FALSE(model->isSimulating());
}

TEST_F(NoteGraphViewModelTest, AModelGoneBetweenStepsOrDuringAFetchIsLeftAlone)
{
    addNote("a", "같은 내용의 메모");
    addNote("b", "같은 내용의 메모");
    ASSERT_TRUE(recompute());
    // A second recomputation is still running when the model is destroyed; the test passes if the
    // 100 ms wait ends without a crash.
    model->recompute(800, 600);
    model.reset();
    QTest::qWait(100);
}

} // namespace
