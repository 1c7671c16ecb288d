/*
 * Tests GraphScene, a tree of sphere, cylinder and label nodes under a root, together with its
 * camera controller, label images and meshes. The fixture drives the scene's clock through the now
 * field, so tweens are checked at exact times without waiting, and sets an 800 × 600 view so the
 * view centre is (400, 300). Setters store a target at once while the displayed value moves toward
 * it over the given seconds, and takeNeedsDisplay reports and clears whether anything visible
 * changed. Other tests cover removal, projection between world and view, hit testing, camera
 * limits, and the image and mesh builders.
 */
#include "Features/NoteGraph/GraphScene.h"
#include "Features/NoteGraph/GraphCameraController.h"
#include "Features/NoteGraph/GraphLabelImage.h"
#include "Features/NoteGraph/GraphMesh.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace mossleaf;

namespace {

using Geometry = GraphScene::Geometry;

// True only when no coordinate is NaN or infinite.
bool isFinite(const QVector3D &v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

class GraphSceneTest : public testing::Test
{
protected:
    GraphSceneTest() { scene.setViewSize({800, 600}); }

    // Seconds the scene reads as its current time; tests move it forward by assignment.
    double now = 0;
    // now is declared first, so it already holds 0 if the scene reads its clock while being built;
    // the lambda reads now on every call.
    GraphScene scene{[this] { return now; }};
};

TEST_F(GraphSceneTest, ChangesTweenFromWhatIsDisplayedOnTheClock)
{
    const auto node = scene.addNode(GraphScene::root, Geometry::Sphere);
    scene.setPosition(node, {10, 0, 0}, 0);
    EXPECT_EQ(scene.displayedPosition(node), QVector3D(10, 0, 0)) << "0 s applies at once";
    EXPECT_FALSE(scene.isAnimating());

    // The target is stored at once, while the displayed value starts from 10 and reaches 20 at 0.2
    // s.
    scene.setPosition(node, {20, 0, 0}, 0.2);
    EXPECT_TRUE(scene.isAnimating());
    EXPECT_EQ(scene.position(node), QVector3D(20, 0, 0));
    EXPECT_EQ(scene.displayedPosition(node), QVector3D(10, 0, 0));
    now = 0.1;
    // Halfway through the time gives halfway between 10 and 20.
    EXPECT_NEAR(scene.displayedPosition(node).x(), 15, 1e-4);
    // A new target starts from the displayed value, not from the old target.
    scene.setPosition(node, {35, 0, 0}, 0.2);
    EXPECT_NEAR(scene.displayedPosition(node).x(), 15, 1e-4);
    // The second tween runs from 15 at 0.1 s to 35 at 0.3 s, so at 0.2 s it is halfway, at 25.
    now = 0.2;
    EXPECT_NEAR(scene.displayedPosition(node).x(), 25, 1e-4);
    // Past 0.3 s the tween is over: the exact target is shown and nothing animates.
    now = 0.31;
    EXPECT_EQ(scene.displayedPosition(node), QVector3D(35, 0, 0));
    EXPECT_FALSE(scene.isAnimating());

    scene.setDiffuse(node, Qt::black, 0);
    // Black to white from 0.31 s over 0.12 s; at 0.37 s half the time has gone and red is about
    // 0.5.
    scene.setDiffuse(node, Qt::white, 0.12);
    now = 0.37;
    EXPECT_NEAR(scene.displayedDiffuse(node).redF(), 0.5, 0.01);
}

TEST_F(GraphSceneTest, OnlyVisibleChangesAskForADrawing)
{
    const auto node = scene.addNode(GraphScene::root, Geometry::Sphere);
    // Clears any request left from setup, so the checks below see only these changes.
    scene.takeNeedsDisplay();
    scene.setPosition(node, {0, 0, 0.00005f}, 0);
    EXPECT_FALSE(scene.takeNeedsDisplay()) << "under 1e-4 is not worth a frame";
    scene.setPosition(node, {0, 0, 1}, 0.2);
    EXPECT_TRUE(scene.takeNeedsDisplay());
    // Taking the request clears it, so a second call reports false.
    EXPECT_FALSE(scene.takeNeedsDisplay());
}

TEST_F(GraphSceneTest, RemovingANodeTakesItsChildren)
{
    const auto sphere = scene.addNode(GraphScene::root, Geometry::Sphere);
    const auto label = scene.addNode(sphere, Geometry::Label);
    EXPECT_EQ(scene.parent(label), sphere);
    EXPECT_EQ(scene.children(sphere), QList<GraphScene::NodeHandle>{label});
    scene.removeNode(sphere);
    EXPECT_FALSE(scene.contains(label));
    // The root itself is not counted by nodeCount.
    EXPECT_EQ(scene.nodeCount(), 0);
    EXPECT_TRUE(scene.children(GraphScene::root).isEmpty());
}

TEST_F(GraphSceneTest, ProjectAndUnprojectRoundTrip)
{
    const GraphScene::Camera start = scene.camera();
    // The camera starts on the z axis 130 units from the origin, so these points lie on the near
    // and far planes, which map to depths 0 and 1.
    EXPECT_NEAR(scene.projectPoint({0, 0, 130 - start.nearPlane}).z(), 0, 1e-5) << "near plane";
    EXPECT_NEAR(scene.projectPoint({0, 0, 130 - start.farPlane}).z(), 1, 1e-5) << "far plane";
    const QVector3D centre = scene.projectPoint({});
    EXPECT_NEAR(centre.x(), 400, 1e-3);
    EXPECT_NEAR(centre.y(), 300, 1e-3);
    // World y pointing up becomes a smaller view y.
    EXPECT_LT(scene.projectPoint({0, 10, 0}).y(), 300) << "view y grows downwards";

    // The same controller serves all cases, so each drag turns the camera further from where the
    // previous case left it.
    GraphCameraController camera(scene);
    const struct
    {
        QSizeF view;
        QPointF orbit;
        QVector3D world;
    } cases[] = {
        {{800, 600}, {}, {0, 0, 0}},
        {{800, 600}, {}, {60, -60, 60}},
        {{1920, 400}, {}, {-60, 60, -60}},
        {{800, 600}, {120, 80}, {12.5f, -3, 40}},
        {{320, 900}, {-400, -500}, {-33, 7, -59}},
    };
    for (const auto &c : cases) {
        scene.setViewSize(c.view);
        // A left-button drag from (0, 0) by the orbit offset turns the camera around its target.
        camera.press({0, 0}, Qt::LeftButton, {});
        camera.move(c.orbit);
        camera.release();
        const QVector3D view = scene.projectPoint(c.world);
        const QVector3D back = scene.unprojectPoint(view);
        // unprojectPoint undoes projectPoint to within 0.01 world units, and every point lies
        // between the planes.
        EXPECT_LT((back - c.world).length(), 1e-2) << c.world.x() << " " << c.world.y();
        EXPECT_GT(view.z(), 0);
        EXPECT_LT(view.z(), 1);
    }
}

TEST_F(GraphSceneTest, AViewWithoutAreaGivesNoNaN)
{
    // With a zero-sized view, projection and unprojection still give finite values; hitTest's
    // result is not checked, only that it returns.
    scene.setViewSize({0, 0});
    EXPECT_TRUE(isFinite(scene.projectPoint({1, 2, 3})));
    EXPECT_TRUE(isFinite(scene.unprojectPoint({0, 0, 0.5f})));
    scene.addNode(GraphScene::root, Geometry::Sphere);
    scene.hitTest({0, 0});
}

TEST_F(GraphSceneTest, HitTestFindsTheClosestSphereCylinderOrLabel)
{
    // Two spheres on the view axis, one behind the other, so a ray through the centre passes both.
    const auto far = scene.addNode(GraphScene::root, Geometry::Sphere);
    scene.setRadius(far, 3.4f);
    scene.setPosition(far, {0, 0, -20}, 0);
    const auto near = scene.addNode(GraphScene::root, Geometry::Sphere);
    scene.setRadius(near, 3.4f);
    scene.setPosition(near, {0, 0, 20}, 0);
    // A cylinder lying along x, turned from its own y axis.
    const auto cylinder = scene.addNode(GraphScene::root, Geometry::Cylinder);
    scene.setRadius(cylinder, 0.42f);
    scene.setHeight(cylinder, 40, 0);
    // The cylinder is built along its y axis; turning y onto x makes it a 40-unit rod along x at
    // height 30, with a radius of 0.42.
    scene.setRotation(cylinder, QQuaternion::rotationTo({0, 1, 0}, {1, 0, 0}), 0);
    scene.setPosition(cylinder, {0, 30, 0}, 0);
    const auto label = scene.addNode(GraphScene::root, Geometry::Label);
    // The label's size is given as 8 × 4 units regardless of the 10 × 10 pixel image, and the
    // scale of 0.5 halves it.
    scene.setLabel(label, QImage(10, 10, QImage::Format_RGBA8888), {8, 4});
    scene.setScale(label, 0.5f, 0);
    scene.setPosition(label, {-30, -30, 0}, 0);

    // Projects a world point into the view and hit tests there; root stands for no hit.
    const auto hitAt = [&](const QVector3D &world) {
        const QVector3D view = scene.projectPoint(world);
        const auto hit = scene.hitTest({view.x(), view.y()});
        return hit ? hit->node : GraphScene::root;
    };
    // Both hits choose the nearer sphere, even when aimed at the far sphere's own centre.
    EXPECT_EQ(hitAt({0, 0, 0}), near);
    EXPECT_EQ(hitAt({0, 0, -20}), near);
    // 30.3 lies within the 0.42 radius of the rod's axis at y 30; 31 does not.
    EXPECT_EQ(hitAt({15, 30, 0}), cylinder);
    EXPECT_EQ(hitAt({15, 30.3f, 0}), cylinder);
    EXPECT_EQ(hitAt({15, 31, 0}), GraphScene::root) << "beside the thin cylinder";
    EXPECT_EQ(hitAt({-28, -29, 0}), label) << "inside the quad's 4 x 2 units";
    EXPECT_EQ(hitAt({-31, -29, 0}), GraphScene::root) << "left of the quad's origin";
    EXPECT_EQ(hitAt({-25, -29, 0}), GraphScene::root) << "right of the scaled quad";
    EXPECT_EQ(hitAt({50, -50, 0}), GraphScene::root);

    // With the near sphere gone, the same ray reaches the far one.
    scene.removeNode(near);
    EXPECT_EQ(hitAt({0, 0, -20}), far);
}

TEST_F(GraphSceneTest, CameraOrbitStopsShortOfThePolesAndZoomIsBounded)
{
    GraphCameraController camera(scene);
    camera.press({0, 0}, Qt::LeftButton, {});
    // A huge upward drag would pass over the pole; the orbit stops short, keeps the 130-unit
    // distance and still looks at the origin.
    camera.move({0, 100000});
    camera.release();
    const GraphScene::Camera orbited = scene.camera();
    EXPECT_TRUE(isFinite(orbited.position));
    EXPECT_NEAR(orbited.position.length(), 130, 1e-3);
    const QVector3D centre = scene.projectPoint({});
    EXPECT_NEAR(centre.x(), 400, 1e-2) << "the target stays in the middle";
    EXPECT_NEAR(centre.y(), 300, 1e-2);

    // Extreme wheel steps clamp the distance at minimumDistance going in and maximumDistance going
    // out.
    camera.wheel(1000000);
    EXPECT_NEAR(scene.camera().position.length(), GraphCameraController::minimumDistance, 1e-3);
    camera.wheel(-1000000);
    EXPECT_NEAR(scene.camera().position.length(), GraphCameraController::maximumDistance, 1e-2);

    // A right-button drag pans: moving the pointer 100 px right moves the target from x 400 to 500
    // in the view.
    camera.press({100, 100}, Qt::RightButton, {});
    camera.move({200, 100});
    EXPECT_NEAR(scene.projectPoint({}).x(), 500, 0.5) << "the target follows the pointer";
    EXPECT_NEAR(scene.projectPoint({}).y(), 300, 0.5);
}

TEST(GraphLabelImageTest, TitlesAreDrawnLiterallyAndWhole)
{
    // A title of only whitespace renders the same image as the title 제목 없음.
    const GraphLabelImage blank = GraphLabelImage::render(" \n", false);
    EXPECT_EQ(blank.image, GraphLabelImage::render("제목 없음", false).image);

    const GraphLabelImage tags = GraphLabelImage::render("<b>x</b>", false);
    const GraphLabelImage plain = GraphLabelImage::render("x", false);
    // Tags are drawn as characters, so eight characters come out far wider than one.
    EXPECT_GT(tags.size.width(), plain.size.width() * 4) << "markup is text";
    // The quad's width in world units matches the image width divided by pixelsPerUnit.
    EXPECT_NEAR(plain.image.width() / GraphLabelImage::pixelsPerUnit, plain.size.width(), 0.1);
    // Bold is at least as wide as regular, allowing for rounding.
    EXPECT_GT(GraphLabelImage::render("굵게", true).size.width(),
              GraphLabelImage::render("굵게", false).size.width() - 1e-9);

    // The third argument caps the image width at 4096 pixels.
    const GraphLabelImage huge = GraphLabelImage::render(QString(10000, u'가'), false, 4096);
    EXPECT_LE(huge.image.width(), 4096);
    // 10,000 characters give a quad over 20,000 units wide although the image is capped, so the
    // image is fitted to that width rather than cropped, as the ink in its last columns shows.
    EXPECT_GT(huge.size.width(), 10000 * 2.0) << "the quad keeps the title's full width";
    bool inkAtEnd = false;
    // Scans the last hundredth of the columns for any pixel with non-zero alpha.
    for (int x = huge.image.width() * 99 / 100; x < huge.image.width() && !inkAtEnd; ++x) {
        for (int y = 0; y < huge.image.height(); ++y)
            inkAtEnd = inkAtEnd || qAlpha(huge.image.pixel(x, y)) > 0;
    }
    EXPECT_TRUE(inkAtEnd) << "the last characters are drawn, not cut";
}

TEST(GraphMeshTest, MeshesAreClosedAndFinite)
{
    // Both meshes are checked as indexed triangle lists: every index is in range, normals have
    // unit length and positions stay within 1 of the centre in y.
    for (const GraphMesh &mesh : {GraphMesh::sphere(32), GraphMesh::cylinder(8)}) {
        ASSERT_FALSE(mesh.indices.isEmpty());
        EXPECT_EQ(mesh.indices.size() % 3, 0);
        for (const quint32 index : mesh.indices)
            ASSERT_LT(index, quint32(mesh.vertices.size()));
        for (const GraphMesh::Vertex &vertex : mesh.vertices) {
            ASSERT_TRUE(isFinite(vertex.position) && isFinite(vertex.normal));
            EXPECT_NEAR(vertex.normal.length(), 1, 1e-5);
            EXPECT_LE(std::abs(vertex.position.y()), 1.0f);
        }
    }
    // 3,072 indices, six per cell (two triangles) over 32 × 16 cells.
    EXPECT_EQ(GraphMesh::sphere(32).indices.size(), 32 * 16 * 6);
}

} // namespace
