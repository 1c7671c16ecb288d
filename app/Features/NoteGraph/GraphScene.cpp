/*
 * Keeps a tree of nodes keyed by handle, each with geometry, material, label and animated
 * properties, and answers rendering and picking queries from it. Animated properties are tweens: a
 * setter retargets from whatever is shown at the clock's current time, getters return the target,
 * and the displayed functions evaluate the tween at now. Changes that can alter the picture set
 * m_needsDisplay, which takeNeedsDisplay reads and clears. World transforms are composed from root
 * to node on demand; hitTest casts a ray through the view, and displayedNodes gives the renderer a
 * snapshot ordered by render order.
 */
#include "Features/NoteGraph/GraphScene.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace mossleaf {

namespace {

// Differences below this count as no visible change when retargeting.
constexpr float displayThreshold = 1e-4f;

// A zero, negative or NaN duration means the tween is already finished; start 2, duration 0.5 and
// now 2.25 give 0.5.
double progress(double now, double start, double duration)
{
    if (!(duration > 0))
        return 1;
    return std::clamp((now - start) / duration, 0.0, 1.0);
}

QVector3D interpolate(const QVector3D &from, const QVector3D &to, float t)
{
    return from + (to - from) * t;
}

float interpolate(float from, float to, float t)
{
    return from + (to - from) * t;
}

QQuaternion interpolate(const QQuaternion &from, const QQuaternion &to, float t)
{
    return QQuaternion::slerp(from, to, t);
}

// Each channel, alpha included, is blended separately in floating point.
QColor interpolate(const QColor &from, const QColor &to, float t)
{
    return QColor::fromRgbF(
        interpolate(from.redF(), to.redF(), t), interpolate(from.greenF(), to.greenF(), t),
        interpolate(from.blueF(), to.blueF(), t), interpolate(from.alphaF(), to.alphaF(), t));
}

bool differs(const QVector3D &a, const QVector3D &b)
{
    return (a - b).length() > displayThreshold;
}

bool differs(float a, float b)
{
    return std::abs(a - b) > displayThreshold;
}

// Quaternions compare fuzzily and colours exactly; only vectors and floats use the threshold.
bool differs(const QQuaternion &a, const QQuaternion &b)
{
    return !qFuzzyCompare(a, b);
}

bool differs(const QColor &a, const QColor &b)
{
    return a != b;
}

// Translate, then rotate, then scale: a point is scaled first, then rotated, then moved.
QMatrix4x4 composed(const QVector3D &position, const QQuaternion &rotation, float scale)
{
    QMatrix4x4 matrix;
    matrix.translate(position);
    matrix.rotate(rotation);
    matrix.scale(scale);
    return matrix;
}

// The smallest t >= 0 of a t² + b t + c = 0.
std::optional<float> nearestRoot(float a, float b, float c)
{
    // a == 0 is refused, and when a > 0 near never exceeds far, so a ray starting inside the shape
    // gets far. Example: a = 1, b = -6, c = 8 give roots 2 and 4, and 2 is returned.
    const float discriminant = b * b - 4 * a * c;
    if (discriminant < 0 || a == 0)
        return std::nullopt;
    const float root = std::sqrt(discriminant);
    const float near = (-b - root) / (2 * a);
    const float far = (-b + root) / (2 * a);
    if (near >= 0)
        return near;
    if (far >= 0)
        return far;
    return std::nullopt;
}

} // namespace

GraphScene::GraphScene(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        // The shared pointer keeps the started timer alive in every copy of the clock, which
        // returns seconds.
        m_clock = [timer] { return timer->nsecsElapsed() / 1e9; };
    }
}

template <typename T> T GraphScene::displayed(const Tween<T> &tween) const
{
    return displayed(tween, m_clock());
}

template <typename T> T GraphScene::displayed(const Tween<T> &tween, double now) const
{
    const double t = progress(now, tween.start, tween.duration);
    // At the end the exact target is returned, not an interpolation that could drift from it.
    if (t >= 1)
        return tween.to;
    return interpolate(tween.from, tween.to, float(t));
}

template <typename T> void GraphScene::retarget(Tween<T> &tween, const T &value, double duration)
{
    const double now = m_clock();
    // Starting from the value shown now lets an interrupted animation carry on without a jump; a
    // duration of 0 snaps to the new value.
    const T shown = displayed(tween, now);
    // A retarget to what is already shown asks for no redraw.
    if (differs(shown, value))
        m_needsDisplay = true;
    tween.from = shown;
    tween.to = value;
    tween.start = now;
    tween.duration = duration;
}

GraphScene::NodeHandle GraphScene::addNode(NodeHandle parent, Geometry geometry)
{
    // Handles only count upwards, so a removed node's handle is never given out again.
    const NodeHandle handle = m_nextHandle++;
    Node node;
    node.parent = parent;
    node.geometry = geometry;
    m_nodes.insert(handle, node);
    if (parent == root)
        m_rootChildren.append(handle);
    else
        m_nodes[parent].children.append(handle);
    m_needsDisplay = true;
    return handle;
}

void GraphScene::removeNode(NodeHandle handle)
{
    const auto found = m_nodes.constFind(handle);
    if (found == m_nodes.cend())
        return;
    // A copy, because the recursive calls below change m_nodes and this node's children list.
    const Node node = *found;
    // Children go first, depth first, each unlinking itself from this node's entry, which is
    // removed right after.
    for (const NodeHandle child : node.children)
        removeNode(child);
    if (node.parent == root)
        m_rootChildren.removeOne(handle);
    else if (m_nodes.contains(node.parent))
        m_nodes[node.parent].children.removeOne(handle);
    m_nodes.remove(handle);
    m_needsDisplay = true;
}

QList<GraphScene::NodeHandle> GraphScene::children(NodeHandle node) const
{
    // An unknown node yields a default node, so it has no children.
    return node == root ? m_rootChildren : m_nodes.value(node).children;
}

GraphScene::NodeHandle GraphScene::parent(NodeHandle node) const
{
    return m_nodes.value(node).parent;
}

QString GraphScene::name(NodeHandle node) const
{
    return m_nodes.value(node).name;
}

void GraphScene::setName(NodeHandle node, const QString &name)
{
    m_nodes[node].name = name;
}

GraphScene::Geometry GraphScene::geometry(NodeHandle node) const
{
    return m_nodes.value(node).geometry;
}

float GraphScene::radius(NodeHandle node) const
{
    return m_nodes.value(node).radius;
}

void GraphScene::setRadius(NodeHandle node, float radius)
{
    m_nodes[node].radius = radius;
    m_needsDisplay = true;
}

GraphScene::Material GraphScene::material(NodeHandle node) const
{
    // The diffuse returned is the tween's target, not the colour shown at this moment.
    Material material = m_nodes.value(node).material;
    material.diffuse = m_nodes.value(node).diffuse.to;
    return material;
}

void GraphScene::setMaterial(NodeHandle node, const Material &material)
{
    Node &target = m_nodes[node];
    target.material = material;
    // Restarts the diffuse tween at the new colour with zero duration, so any running colour
    // animation stops without passing through retarget.
    target.diffuse = {material.diffuse, material.diffuse, 0, 0};
    m_needsDisplay = true;
}

void GraphScene::setLabel(NodeHandle node, const QImage &image, const QSizeF &size)
{
    m_nodes[node].labelImage = image;
    m_nodes[node].labelSize = size;
    m_needsDisplay = true;
}

QSizeF GraphScene::labelSize(NodeHandle node) const
{
    return m_nodes.value(node).labelSize;
}

QImage GraphScene::labelImage(NodeHandle node) const
{
    return m_nodes.value(node).labelImage;
}

int GraphScene::renderOrder(NodeHandle node) const
{
    return m_nodes.value(node).renderOrder;
}

void GraphScene::setPosition(NodeHandle node, const QVector3D &position, double duration)
{
    retarget(m_nodes[node].position, position, duration);
}

void GraphScene::setHeight(NodeHandle node, float height, double duration)
{
    retarget(m_nodes[node].height, height, duration);
}

void GraphScene::setRotation(NodeHandle node, const QQuaternion &rotation, double duration)
{
    retarget(m_nodes[node].rotation, rotation, duration);
}

void GraphScene::setScale(NodeHandle node, float scale, double duration)
{
    retarget(m_nodes[node].scale, scale, duration);
}

void GraphScene::setDiffuse(NodeHandle node, const QColor &color, double duration)
{
    retarget(m_nodes[node].diffuse, color, duration);
}

void GraphScene::setRenderOrder(NodeHandle node, int order)
{
    m_nodes[node].renderOrder = order;
    m_needsDisplay = true;
}

QVector3D GraphScene::position(NodeHandle node) const
{
    // These getters give targets; the displayed functions below give what is on screen now.
    return m_nodes.value(node).position.to;
}

float GraphScene::height(NodeHandle node) const
{
    return m_nodes.value(node).height.to;
}

QQuaternion GraphScene::rotation(NodeHandle node) const
{
    return m_nodes.value(node).rotation.to;
}

float GraphScene::scale(NodeHandle node) const
{
    return m_nodes.value(node).scale.to;
}

QVector3D GraphScene::displayedPosition(NodeHandle node) const
{
    return displayed(m_nodes.value(node).position);
}

QVector3D GraphScene::displayedWorldPosition(NodeHandle node) const
{
    return displayedWorldTransform(node).map(QVector3D());
}

float GraphScene::displayedHeight(NodeHandle node) const
{
    return displayed(m_nodes.value(node).height);
}

float GraphScene::displayedScale(NodeHandle node) const
{
    return displayed(m_nodes.value(node).scale);
}

QColor GraphScene::displayedDiffuse(NodeHandle node) const
{
    return displayed(m_nodes.value(node).diffuse);
}

bool GraphScene::isAnimating() const
{
    const double now = m_clock();
    const auto running = [now](double start, double duration) {
        // A tween counts as running only while now is before its end; zero-duration tweens never
        // do.
        return duration > 0 && now < start + duration;
    };
    return std::any_of(m_nodes.cbegin(), m_nodes.cend(), [&](const Node &node) {
        return running(node.position.start, node.position.duration) ||
               running(node.height.start, node.height.duration) ||
               running(node.rotation.start, node.rotation.duration) ||
               running(node.scale.start, node.scale.duration) ||
               running(node.diffuse.start, node.diffuse.duration);
    });
}

bool GraphScene::takeNeedsDisplay()
{
    // Returns the flag and clears it, so each batch of changes asks for one redraw.
    return std::exchange(m_needsDisplay, false);
}

void GraphScene::setCamera(const Camera &camera)
{
    m_camera = camera;
    m_needsDisplay = true;
}

void GraphScene::setViewSize(const QSizeF &size)
{
    m_viewSize = size;
    m_needsDisplay = true;
}

QMatrix4x4 GraphScene::viewMatrix() const
{
    // The inverse of the camera's placement in the world, at scale 1.
    return composed(m_camera.position, m_camera.orientation, 1).inverted();
}

QMatrix4x4 GraphScene::projectionMatrix() const
{
    // A view without area still gets a finite projection.
    const qreal width = std::max<qreal>(m_viewSize.width(), 1);
    const qreal height = std::max<qreal>(m_viewSize.height(), 1);
    QMatrix4x4 matrix;
    matrix.perspective(m_camera.fieldOfView, float(width / height), m_camera.nearPlane,
                       m_camera.farPlane);
    return matrix;
}

QVector3D GraphScene::projectPoint(const QVector3D &world) const
{
    // Maps to normalised device coordinates, then to view pixels with y downwards and depth in 0
    // to 1: on an 800-pixel-wide view, ndc x 0 gives 400.
    const QVector3D ndc = (projectionMatrix() * viewMatrix()).map(world);
    const float width = float(std::max<qreal>(m_viewSize.width(), 1));
    const float height = float(std::max<qreal>(m_viewSize.height(), 1));
    return {(ndc.x() + 1) / 2 * width, (1 - ndc.y()) / 2 * height, (ndc.z() + 1) / 2};
}

QVector3D GraphScene::unprojectPoint(const QVector3D &viewPoint) const
{
    const float width = float(std::max<qreal>(m_viewSize.width(), 1));
    const float height = float(std::max<qreal>(m_viewSize.height(), 1));
    // The inverse of projectPoint's mapping; z 0 lies on the near plane and 1 on the far plane.
    const QVector3D ndc(2 * viewPoint.x() / width - 1, 1 - 2 * viewPoint.y() / height,
                        2 * viewPoint.z() - 1);
    return (projectionMatrix() * viewMatrix()).inverted().map(ndc);
}

QMatrix4x4 GraphScene::displayedWorldTransform(NodeHandle handle) const
{
    const auto found = m_nodes.constFind(handle);
    // An unknown handle, as a parent too, contributes the identity.
    if (found == m_nodes.cend())
        return {};
    const Node &node = *found;
    const QMatrix4x4 parentTransform =
        node.parent == root ? QMatrix4x4() : displayedWorldTransform(node.parent);
    if (node.geometry == Geometry::Label) {
        // Labels face the camera: only their origin follows the parent.
        const QVector3D origin = parentTransform.map(displayed(node.position));
        // The label's own rotation is ignored, and so is the parent's rotation and scale; only the
        // parent moves the label's origin.
        return composed(origin, m_camera.orientation, displayed(node.scale));
    }
    return parentTransform *
           composed(displayed(node.position), displayed(node.rotation), displayed(node.scale));
}

std::optional<float> GraphScene::hitDistance(NodeHandle handle, const Node &node,
                                             const QVector3D &origin,
                                             const QVector3D &direction) const
{
    bool invertible = false;
    // A transform without an inverse, such as scale 0, cannot be hit.
    const QMatrix4x4 inverse = displayedWorldTransform(handle).inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    // An affine map keeps the ray parameter, so local hits give world distances.
    const QVector3D o = inverse.map(origin);
    // hitTest's direction has length 1 in world space, which is what makes the local t a world
    // distance.
    const QVector3D d = inverse.mapVector(direction);
    switch (node.geometry) {
    case Geometry::Sphere:
        return nearestRoot(QVector3D::dotProduct(d, d), 2 * QVector3D::dotProduct(o, d),
                           QVector3D::dotProduct(o, o) - node.radius * node.radius);
    case Geometry::Cylinder: {
        const float half = displayed(node.height) / 2;
        std::optional<float> best;
        const auto consider = [&](std::optional<float> t, bool onSide) {
            if (!t)
                return;
            const QVector3D p = o + d * *t;
            // A side hit counts only between the caps, a cap hit only within the radius; best
            // keeps the nearest of the three.
            const bool inside = onSide ? std::abs(p.y()) <= half
                                       : p.x() * p.x() + p.z() * p.z() <= node.radius * node.radius;
            if (inside && (!best || *t < *best))
                best = t;
        };
        consider(nearestRoot(d.x() * d.x() + d.z() * d.z(), 2 * (o.x() * d.x() + o.z() * d.z()),
                             o.x() * o.x() + o.z() * o.z() - node.radius * node.radius),
                 true);
        if (d.y() != 0) {
            for (const float cap : {-half, half}) {
                const float t = (cap - o.y()) / d.y();
                if (t >= 0)
                    consider(t, false);
            }
        }
        return best;
    }
    case Geometry::Label: {
        if (d.z() == 0)
            return std::nullopt;
        // The label is the rectangle from its local origin to labelSize in the z = 0 plane.
        const float t = -o.z() / d.z();
        const QVector3D p = o + d * t;
        if (t < 0 || p.x() < 0 || p.y() < 0 || p.x() > node.labelSize.width() ||
            p.y() > node.labelSize.height())
            return std::nullopt;
        return t;
    }
    case Geometry::None:
        break;
    }
    return std::nullopt;
}

std::optional<GraphScene::Hit> GraphScene::hitTest(const QPointF &viewPoint) const
{
    // The ray runs from the point under the cursor on the near plane towards the same point on the
    // far plane.
    const QVector3D origin = unprojectPoint({float(viewPoint.x()), float(viewPoint.y()), 0});
    const QVector3D far = unprojectPoint({float(viewPoint.x()), float(viewPoint.y()), 1});
    const QVector3D direction = (far - origin).normalized();
    if (direction.isNull())
        return std::nullopt;
    std::optional<Hit> closest;
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it) {
        const std::optional<float> distance = hitDistance(it.key(), *it, origin, direction);
        // A strictly nearer hit replaces the current one, so of equal distances the first found
        // stays.
        if (distance && (!closest || *distance < closest->distance))
            closest = Hit{it.key(), *distance};
    }
    return closest;
}

QList<GraphScene::DisplayedNode> GraphScene::displayedNodes() const
{
    QList<NodeHandle> handles = m_nodes.keys();
    // Sorting by handle, and then stable sorting by render order, keeps creation order among nodes
    // with equal render order.
    std::sort(handles.begin(), handles.end());
    QList<DisplayedNode> result;
    result.reserve(handles.size());
    for (const NodeHandle handle : std::as_const(handles)) {
        const Node &node = m_nodes[handle];
        // Nodes without geometry are left out, though their transforms still apply to their
        // children.
        if (node.geometry == Geometry::None)
            continue;
        DisplayedNode shown;
        shown.handle = handle;
        shown.geometry = node.geometry;
        shown.radius = node.radius;
        shown.height = displayed(node.height);
        shown.labelSize = node.labelSize;
        shown.labelImage = node.labelImage;
        shown.material = node.material;
        shown.material.diffuse = displayed(node.diffuse);
        shown.worldTransform = displayedWorldTransform(handle);
        shown.worldPosition = shown.worldTransform.map(QVector3D());
        shown.scale = displayed(node.scale);
        shown.renderOrder = node.renderOrder;
        result.append(shown);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const DisplayedNode &a, const DisplayedNode &b) {
                         return a.renderOrder < b.renderOrder;
                     });
    return result;
}

} // namespace mossleaf
