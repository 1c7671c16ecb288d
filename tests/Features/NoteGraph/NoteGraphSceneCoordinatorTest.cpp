/*
 * Drives NoteGraphSceneCoordinator with hand-made node and edge lists, or with a live
 * NoteGraphViewModel, and checks the GraphScene it builds. sync turns each node into a sphere with
 * a label child and each edge into a cylinder, and removes whatever is no longer listed.
 * pointerMoved moves the hover highlight, while pointerPressed, pointerDragged and pointerReleased
 * pin, move and free a note in the model. Each fixture gives the coordinator a clock lambda that
 * returns its own now field, so tests step time by hand and read displayed values at chosen
 * moments of a tween. The view is sized 800×600 first, so projectPoint yields pixel positions.
 */
#include "Features/NoteGraph/NoteGraphSceneCoordinator.h"

#include "Document/EditorDocument.h"
#include "ServiceDatabase.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

using Node = NoteGraphViewModel::Node;
using Edge = NoteSimilarityEngine::Edge;
using Geometry = GraphScene::Geometry;

const QUuid idA = QUuid::fromString(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"));
const QUuid idB = QUuid::fromString(QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002"));
const QUuid idC = QUuid::fromString(QStringLiteral("CCCCCCCC-0000-4000-8000-000000000003"));

// Builds a node at the given position and leaves its last member default-constructed.
Node node(const QUuid &id, const QString &title, double x, double y, double z)
{
    return {id, title, {x, y, z}, {}};
}

bool isFinite(const QVector3D &v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

class SceneCoordinatorTest : public testing::Test
{
protected:
    // The model defaults to null, which suits the tests that only call sync. The clock lambda
    // reads now through this. now is declared before coordinator, so it is initialised before the
    // coordinator can read the clock.
    explicit SceneCoordinatorTest(NoteGraphViewModel *model = nullptr)
        : coordinator(model, [this] { return now; })
    {
        coordinator.scene().setViewSize({800, 600});
    }

    GraphScene &scene() { return coordinator.scene(); }
    GraphScene::NodeHandle sphere(const QUuid &id) { return coordinator.nodeSpheres().value(id); }
    // The label is the first child of the note's sphere.
    GraphScene::NodeHandle label(const QUuid &id) { return scene().children(sphere(id)).first(); }
    // Drops the depth that projectPoint returns and keeps the pixel point that the pointer calls
    // take.
    QPointF viewPoint(const QVector3D &world)
    {
        const QVector3D view = scene().projectPoint(world);
        return {view.x(), view.y()};
    }

    double now = 0;
    NoteGraphSceneCoordinator coordinator;
};

TEST_F(SceneCoordinatorTest, SyncMakesSpheresLabelsAndCylindersAndRemovesWhatLeft)
{
    coordinator.sync({}, {});
    EXPECT_EQ(scene().nodeCount(), 0) << "an empty model leaves only camera and lights";

    // Edge A–C names a note that is not in the list, so only A–B should get a cylinder. The
    // expected key is built from B then A to show that edgeKey ignores direction.
    coordinator.sync({node(idA, "첫째", 0, 0, 0), node(idB, "둘째", 10, 0, 0)},
                     {{idA, idB, 1.0}, {idA, idC, 0.5}});
    ASSERT_EQ(coordinator.nodeSpheres().size(), 2);
    EXPECT_EQ(coordinator.edgeCylinders().keys(),
              (QList{NoteGraphSceneCoordinator::edgeKey({idB, idA, 1.0})}))
        << "no cylinder for an edge whose endpoint is missing";
    const auto a = sphere(idA);
    EXPECT_EQ(scene().name(a), "AAAAAAAA-0000-4000-8000-000000000001");
    EXPECT_EQ(scene().geometry(a), Geometry::Sphere);
    // The label sits 4.6 above the sphere centre and is shifted left by a quarter of its image
    // width. At scale 0.5 that is half its drawn width, which centres it over the sphere.
    EXPECT_FLOAT_EQ(scene().radius(a), 3.4f);
    EXPECT_EQ(scene().material(a).diffuse, QGuiApplication::palette().color(QPalette::Highlight));
    EXPECT_NEAR(scene().material(a).emission.alphaF(), 0.4, 1e-3);
    const auto labelA = label(idA);
    EXPECT_EQ(scene().geometry(labelA), Geometry::Label);
    EXPECT_TRUE(scene().name(labelA).isEmpty());
    EXPECT_FLOAT_EQ(scene().scale(labelA), 0.5f);
    EXPECT_EQ(scene().material(labelA).diffuse, QColor(Qt::black));
    const float width = float(scene().labelSize(labelA).width());
    EXPECT_NEAR(scene().position(labelA).x(), -0.25f * width, 1e-4);
    EXPECT_FLOAT_EQ(scene().position(labelA).y(), 4.6f);

    // Titles and weights that change keep what the scene was made with.
    const QImage oldLabel = scene().labelImage(labelA);
    coordinator.sync({node(idA, "바뀐 제목", 0, 0, 0), node(idB, "둘째", 10, 0, 0)},
                     {{idA, idB, 0.08}});
    EXPECT_EQ(scene().labelImage(label(idA)), oldLabel);
    // 0.42 is the radius for weight 1.0, not the 0.144 that the new weight 0.08 would give.
    EXPECT_FLOAT_EQ(scene().radius(coordinator.edgeCylinders().begin().value()), 0.42f);

    // Dropping A while the A–B edge is still listed removes A's sphere, its label and the
    // cylinder. That leaves B's sphere and label as the two scene nodes.
    coordinator.sync({node(idB, "둘째", 10, 0, 0)}, {{idA, idB, 0.08}});
    EXPECT_FALSE(scene().contains(a));
    EXPECT_FALSE(scene().contains(labelA));
    EXPECT_TRUE(coordinator.edgeCylinders().isEmpty()) << "its cylinder goes with it";
    EXPECT_EQ(scene().nodeCount(), 2);

    coordinator.sync({node(idA, "첫째", 0, 0, 0), node(idB, "둘째", 10, 0, 0)}, {});
    EXPECT_NE(sphere(idA), a) << "a note that comes back gets a new sphere";
}

TEST_F(SceneCoordinatorTest, CylinderRadiusAndOpacityFollowTheWeight)
{
    // The three rows fit radius = 0.12 + 0.3 × weight and alpha = 0.45 + 0.5 × weight; for weight
    // 0.5 that gives 0.27 and 0.70.
    const struct
    {
        double weight;
        float radius;
        double alpha;
    } cases[] = {{1.0, 0.42f, 0.95}, {0.08, 0.144f, 0.49}, {0.5, 0.27f, 0.70}};
    for (const auto &c : cases) {
        coordinator.sync({node(idA, "a", 0, 0, 0), node(idB, "b", 0, 10, 0)},
                         {{idA, idB, c.weight}});
        const auto cylinder = coordinator.edgeCylinders().begin().value();
        EXPECT_NEAR(scene().radius(cylinder), c.radius, 1e-6) << c.weight;
        EXPECT_NEAR(scene().material(cylinder).diffuse.alphaF(), c.alpha, 1e-3) << c.weight;
        EXPECT_FALSE(scene().material(cylinder).lit);
        // Clearing between cases makes each weight build a fresh cylinder, since a kept cylinder
        // would hold the weight it was made with.
        coordinator.sync({}, {});
    }
}

TEST_F(SceneCoordinatorTest, CylindersSpanTheirEndsWithoutNaN)
{
    // The cases cover a 3-4-5 span, two coincident ends, and the same vertical span in both
    // directions. The rotation must therefore handle a span parallel and antiparallel to the
    // cylinder's own y axis.
    const struct
    {
        QVector3D from;
        QVector3D to;
        float height;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 5},
        {{5, 5, 5}, {5, 5, 5}, 0.001f},
        {{0, -10, 0}, {0, 10, 0}, 20},
        {{0, 10, 0}, {0, -10, 0}, 20},
    };
    for (const auto &c : cases) {
        coordinator.sync({node(idA, "a", c.from.x(), c.from.y(), c.from.z()),
                          node(idB, "b", c.to.x(), c.to.y(), c.to.z())},
                         {{idA, idB, 0.5}});
        // Advancing the clock by a second lets the displayed height and position reach their
        // targets before they are read.
        now += 1;
        const auto cylinder = coordinator.edgeCylinders().begin().value();
        EXPECT_NEAR(scene().displayedHeight(cylinder), c.height, 1e-4);
        EXPECT_EQ(scene().displayedPosition(cylinder), (c.from + c.to) / 2);
        // The cylinder's local y axis, rotated into the world, must point from the first end to
        // the second.
        const QVector3D axis = scene().rotation(cylinder).rotatedVector({0, 1, 0});
        EXPECT_TRUE(isFinite(axis));
        // Coincident ends still give a height of 0.001 and a finite axis. The direction check is
        // skipped for heights up to 1, because that span has no direction to compare.
        if (c.height > 1) {
            EXPECT_LT((axis - (c.to - c.from).normalized()).length(), 1e-4);
        }
    }
}

TEST_F(SceneCoordinatorTest, HoverMovesTheHighlightToTheNoteUnderThePointer)
{
    // The notes sit 60 apart on the x axis with their cylinder between them. The origin therefore
    // lands on the cylinder, and a point 40 up lands on empty space.
    coordinator.sync({node(idA, "왼쪽", -30, 0, 0), node(idB, "오른쪽", 30, 0, 0)},
                     {{idA, idB, 0.5}});
    // With time moved past the start, sphere and label positions are at their targets when they
    // are projected.
    now = 1;
    const QPointF onA = viewPoint({-30, 0, 0});
    // A point just inside B's label, offset from the label's displayed origin, checks that a label
    // counts as its own note.
    const QPointF onLabelB =
        viewPoint(scene().displayedWorldPosition(label(idB)) + QVector3D(0.2f, 0.5f, 0));
    const QPointF onB = viewPoint({30, 0, 0});
    const QPointF onCylinder = viewPoint({0, 0, 0});
    const QPointF empty = viewPoint({0, 40, 0});
    // The sequence moves hover straight from one note to the other, clears it on the cylinder and
    // on empty space, and returns to A after each clear.
    const struct
    {
        QPointF point;
        std::optional<QUuid> hovered;
    } steps[] = {
        {onA, idA},      {onB, idB}, {onCylinder, std::nullopt},
        {onLabelB, idB}, {onA, idA}, {empty, std::nullopt},
        {onA, idA},
    };
    for (const auto &step : steps) {
        coordinator.pointerMoved(step.point);
        EXPECT_EQ(coordinator.hoveredNodeID(), step.hovered);
        for (const QUuid &id : {idA, idB}) {
            const bool on = step.hovered == id;
            // A hovered label is scaled to 1.6, given render order 10 and recoloured. Every other
            // label stays at 0.5, order 0 and black.
            EXPECT_FLOAT_EQ(scene().scale(label(id)), on ? 1.6f : 0.5f);
            EXPECT_EQ(scene().renderOrder(label(id)), on ? 10 : 0);
            EXPECT_EQ(scene().material(label(id)).diffuse,
                      on ? NoteGraphSceneCoordinator::hoverLabelColor() : QColor(Qt::black));
        }
    }
    EXPECT_FLOAT_EQ(scene().displayedScale(label(idA)), 0.5f) << "the highlight grows over time";
    // The last step re-hovered A without moving time, so the grow starts now. It runs linearly
    // over 0.12 s, so at 0.06 s the scale is 1.05, halfway from 0.5 to 1.6.
    now += 0.06;
    EXPECT_NEAR(scene().displayedScale(label(idA)), 1.05f, 1e-3);
    now += 0.06;
    EXPECT_FLOAT_EQ(scene().displayedScale(label(idA)), 1.6f);
    EXPECT_EQ(scene().position(label(idA)).y(), 4.6f) << "it grows about its origin";

    // A was the hovered note when it was synced away; moving the hover to B must still succeed.
    coordinator.sync({node(idB, "오른쪽", 30, 0, 0)}, {});
    coordinator.setHovered(idB);
    EXPECT_EQ(coordinator.hoveredNodeID(), idB) << "a hovered note that left is no obstacle";
}

class SceneCoordinatorModelTest : public testing::Test
{
protected:
    // Two notes whose texts share most of their words, so the model links them. After waiting up
    // to 10 s for the recomputation, the fixture hides the model to stop its simulation, so
    // positions change only through drag.
    SceneCoordinatorModelTest()
    {
        for (const QString &text : {QStringLiteral("오늘 회의에서 다음 주 일정을 정했다"),
                                    QStringLiteral("오늘 회의에서 다음 주 일정을 정했다 예산도")}) {
            Note note = services.notes.createNote(std::nullopt);
            services.notes.save(
                NoteUseCase::updatedNote(note, text, EditorDocument::fromPlainText(text), text));
        }
        QFuture<void> done = model->recompute(800, 600);
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 10000));
        model->hide();
        EXPECT_EQ(model->nodes().size(), 2);
        a = model->nodes()[0].id;
        b = model->nodes()[1].id;
        // Fixed positions, 40 apart in x and 20 in z, give known points to press and drag. The
        // coordinator is built only after this, and the clock is set to 1 after the first sync so
        // the scene starts settled.
        model->drag(a, {-20, 0, 10});
        model->drag(b, {20, 0, -10});
        coordinator =
            std::make_unique<NoteGraphSceneCoordinator>(model.get(), [this] { return now; });
        coordinator->scene().setViewSize({800, 600});
        sync();
        now = 1;
    }

    void sync() { coordinator->sync(model->nodes(), model->edges()); }
    GraphScene &scene() { return coordinator->scene(); }
    QPointF viewPoint(const QVector3D &world)
    {
        const QVector3D view = scene().projectPoint(world);
        return {view.x(), view.y()};
    }
    // Reads a note's position from the model's current snapshot as floats; an unknown id gives the
    // zero vector.
    QVector3D position(const QUuid &id)
    {
        for (const Node &node : model->nodes()) {
            if (node.id == id)
                return {float(node.position.x), float(node.position.y), float(node.position.z)};
        }
        return {};
    }

    ServiceDatabase services;
    std::unique_ptr<NoteGraphViewModel> model =
        std::make_unique<NoteGraphViewModel>(services.notes);
    double now = 0;
    std::unique_ptr<NoteGraphSceneCoordinator> coordinator;
    QUuid a;
    QUuid b;
};

TEST_F(SceneCoordinatorModelTest, APressOnANoteDragsItAtItsDepthAndReleases)
{
    // The sphere centre's projected z is the depth that every drag must keep the note at.
    const QVector3D start = position(a);
    const float depth = scene().projectPoint(start).z();
    EXPECT_TRUE(coordinator->pointerPressed(viewPoint(start))) << "the camera never sees it";
    EXPECT_EQ(model->pinnedNodeID(), a);
    EXPECT_EQ(position(a), start) << "a press alone moves nothing";

    // The targets cover opposite corners of the view and a point between pixels.
    for (const QPointF target : {QPointF(100, 80), QPointF(700, 500), QPointF(400.5, 300.5)}) {
        EXPECT_TRUE(coordinator->pointerDragged(target));
        const QVector3D view = scene().projectPoint(position(a));
        EXPECT_NEAR(view.x(), target.x(), 1e-2) << "the centre is under the pointer";
        EXPECT_NEAR(view.y(), target.y(), 1e-2);
        EXPECT_NEAR(view.z(), depth, 1e-5) << "the depth is held";
    }
    // The held note jumps with each snapshot; the others and every cylinder tween.
    model->drag(b, {25, 0, -10});
    // b moved 5 in x, but at the sync moment its sphere still shows the old position. The pinned a
    // shows its model position at once, and the cylinder, which follows both ends, is not yet at
    // their midpoint.
    sync();
    EXPECT_EQ(scene().displayedPosition(coordinator->nodeSpheres().value(a)), position(a));
    EXPECT_EQ(scene().displayedPosition(coordinator->nodeSpheres().value(b)),
              QVector3D(20, 0, -10));
    const auto cylinder = coordinator->edgeCylinders().begin().value();
    EXPECT_NE(scene().displayedPosition(cylinder), (position(a) + position(b)) / 2);
    now += 0.1;
    // The tween is linear over 0.2 s, so after 0.1 s b's x is halfway from 20 to 25.
    EXPECT_NEAR(scene().displayedPosition(coordinator->nodeSpheres().value(b)).x(), 22.5, 1e-3);
    now += 0.1;
    EXPECT_EQ(scene().displayedPosition(coordinator->nodeSpheres().value(b)),
              QVector3D(25, 0, -10));
    EXPECT_LT((scene().displayedPosition(cylinder) - (position(a) + position(b)) / 2).length(),
              1e-4);

    coordinator->pointerReleased();
    EXPECT_FALSE(model->pinnedNodeID());
    EXPECT_FALSE(coordinator->pointerDragged({10, 10})) << "after release drags orbit again";
}

TEST_F(SceneCoordinatorModelTest, APressReleasedWithoutMovingNeverMovesTheNote)
{
    const QVector3D start = position(a);
    EXPECT_TRUE(coordinator->pointerPressed(viewPoint(start)));
    EXPECT_EQ(model->pinnedNodeID(), a);
    coordinator->pointerReleased();
    EXPECT_FALSE(model->pinnedNodeID());
    EXPECT_EQ(position(a), start);
}

TEST_F(SceneCoordinatorModelTest, PressesOnEmptySpaceOrACylinderReachTheCamera)
{
    // The midpoint of a and b lies on their cylinder, and (5, 5) is a corner of the 800×600 view
    // with no note in it.
    const QPointF onCylinder = viewPoint((position(a) + position(b)) / 2);
    for (const QPointF point : {QPointF(5, 5), onCylinder}) {
        EXPECT_FALSE(coordinator->pointerPressed(point));
        EXPECT_FALSE(model->pinnedNodeID());
        // A drag that returns false is left to the camera.
        EXPECT_FALSE(coordinator->pointerDragged(point + QPointF(30, 30)));
        coordinator->pointerReleased();
    }
}

TEST_F(SceneCoordinatorModelTest, ALabelInFrontOfAnotherSphereCountsForItsOwnNote)
{
    // b right behind a's label.
    const GraphScene::NodeHandle labelA =
        scene().children(coordinator->nodeSpheres().value(a)).first();
    // This is a point inside a's label. b is then placed at the same x and y with z = −30, so it
    // lies behind the label.
    const QVector3D onLabel = scene().displayedWorldPosition(labelA) + QVector3D(0.3f, 0.6f, 0);
    model->drag(b, {onLabel.x(), onLabel.y(), -30});
    sync();
    now += 1;
    // The scene's own hit test must return the label rather than b's sphere before the
    // coordinator's handling is checked.
    const auto hit = scene().hitTest(viewPoint(onLabel));
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->node, labelA);

    coordinator->pointerMoved(viewPoint(onLabel));
    EXPECT_EQ(coordinator->hoveredNodeID(), a);
    // The depth kept is that of a's sphere centre, not that of the label that was pressed.
    const float sphereDepth = scene().projectPoint(position(a)).z();
    EXPECT_TRUE(coordinator->pointerPressed(viewPoint(onLabel)));
    EXPECT_EQ(model->pinnedNodeID(), a);
    coordinator->pointerDragged({400, 300});
    EXPECT_NEAR(scene().projectPoint(position(a)).z(), sphereDepth, 1e-5)
        << "a label drag holds its sphere centre's depth";
}

TEST_F(SceneCoordinatorModelTest, AModelThatIsGoneTurnsCallsIntoNothing)
{
    // The point over a's sphere is computed while the model still exists.
    const QPointF onA = viewPoint(position(a));
    model.reset();
    EXPECT_TRUE(coordinator->pointerPressed(onA)) << "the press still stays from the camera";
    EXPECT_TRUE(coordinator->pointerDragged({10, 10}));
    coordinator->pointerReleased();
    // An empty sync removes every sphere, label and cylinder even after the model is gone.
    coordinator->sync({}, {});
    EXPECT_EQ(scene().nodeCount(), 0);
}

} // namespace
