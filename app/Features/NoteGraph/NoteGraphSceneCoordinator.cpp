/*
 * Keeps a GraphScene in step with the graph model and turns pointer events into model calls.
 * `sync` makes a sphere with one child label for each new note id and retargets every sphere's
 * position. It then removes the spheres of ids that are gone, and does the same for edge
 * cylinders, keyed by their ordered pair of ends. Each sphere's name holds its note id, which is
 * how a hit scene node is traced back to a note. `m_labelTitles` keeps each label's title so that
 * hovering can render the label again. A press pins the hit note, drags move it at the depth it
 * had when pressed, and a release lets it go.
 */
#include "Features/NoteGraph/NoteGraphSceneCoordinator.h"

#include "Features/NoteGraph/GraphLabelImage.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <cmath>

namespace mossleaf {

namespace {

// Narrows the model's double coordinates to the scene's floats.
QVector3D sceneVector(const NoteGraphViewModel::Vector3 &vector)
{
    return {float(vector.x), float(vector.y), float(vector.z)};
}

} // namespace

QColor NoteGraphSceneCoordinator::hoverLabelColor()
{
    static const QColor color = QColor::fromRgbF(0.55f, 0.24f, 0.82f, 1.0f);
    return color;
}

float NoteGraphSceneCoordinator::cylinderRadius(double weight)
{
    // Grows linearly with weight: weight 0.5 gives radius 0.12 + 0.15 = 0.27, and weight 1 gives
    // 0.42.
    return float(0.12 + 0.3 * weight);
}

double NoteGraphSceneCoordinator::cylinderAlpha(double weight)
{
    // Weight 0.5 gives alpha 0.7, and weight 1 gives 0.95.
    return 0.45 + 0.5 * weight;
}

NoteGraphSceneCoordinator::EdgeKey
NoteGraphSceneCoordinator::edgeKey(const NoteSimilarityEngine::Edge &edge)
{
    // Ordering the ends makes A→B and B→A give one key, so both map to a single cylinder.
    return edge.from < edge.to ? EdgeKey(edge.from, edge.to) : EdgeKey(edge.to, edge.from);
}

NoteGraphSceneCoordinator::NoteGraphSceneCoordinator(NoteGraphViewModel *viewModel,
                                                     GraphScene::Clock clock)
    : m_scene(std::move(clock)), m_viewModel(viewModel)
{
}

void NoteGraphSceneCoordinator::sync(const QList<NoteGraphViewModel::Node> &nodes,
                                     const QList<NoteSimilarityEngine::Edge> &edges)
{
    // The pinned note's sphere jumps to its new position without a tween, so it follows the
    // pointer without lagging behind the drag.
    const std::optional<QUuid> pinned =
        m_viewModel ? m_viewModel->pinnedNodeID() : std::optional<QUuid>();
    QSet<QUuid> seen;
    // The edges below take their ends from this snapshot's positions, so a cylinder ends exactly
    // where its spheres are headed.
    QHash<QUuid, QVector3D> positions;
    for (const NoteGraphViewModel::Node &node : nodes) {
        seen.insert(node.id);
        auto sphere = m_nodeSpheres.constFind(node.id);
        if (sphere == m_nodeSpheres.cend())
            sphere = m_nodeSpheres.insert(node.id, makeNodeSphere(node));
        const QVector3D position = sceneVector(node.position);
        positions.insert(node.id, position);
        m_scene.setPosition(*sphere, position, pinned == node.id ? 0 : moveDuration);
    }
    for (auto it = m_nodeSpheres.begin(); it != m_nodeSpheres.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        // The label handles are read before removeNode, which detaches them together with the
        // sphere.
        for (const GraphScene::NodeHandle label : m_scene.children(*it))
            m_labelTitles.remove(label);
        m_scene.removeNode(*it);
        it = m_nodeSpheres.erase(it);
    }

    QSet<EdgeKey> seenEdges;
    for (const NoteSimilarityEngine::Edge &edge : edges) {
        const auto from = positions.constFind(edge.from);
        const auto to = positions.constFind(edge.to);
        // An edge with an end outside this snapshot gets no cylinder; because its key is not added
        // to seenEdges, any existing cylinder for that pair is removed below.
        if (from == positions.cend() || to == positions.cend())
            continue;
        const EdgeKey id = edgeKey(edge);
        seenEdges.insert(id);
        auto cylinder = m_edgeCylinders.constFind(id);
        if (cylinder == m_edgeCylinders.cend())
            cylinder = m_edgeCylinders.insert(id, makeEdgeCylinder(edge.weight));
        positionCylinder(*cylinder, *from, *to);
    }
    for (auto it = m_edgeCylinders.begin(); it != m_edgeCylinders.end();) {
        if (seenEdges.contains(it.key())) {
            ++it;
            continue;
        }
        m_scene.removeNode(*it);
        it = m_edgeCylinders.erase(it);
    }
}

GraphScene::NodeHandle
NoteGraphSceneCoordinator::makeNodeSphere(const NoteGraphViewModel::Node &node)
{
    // The colours are read from the application palette once, when the sphere is made.
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    QColor emission = accent;
    emission.setAlphaF(0.4f);
    const GraphScene::NodeHandle sphere =
        m_scene.addNode(GraphScene::root, GraphScene::Geometry::Sphere);
    // nodeID parses this name back into the note id.
    m_scene.setName(sphere, node.id.toString(QUuid::WithoutBraces).toUpper());
    m_scene.setRadius(sphere, sphereRadius);
    m_scene.setMaterial(sphere, {accent, emission, true});

    const GraphScene::NodeHandle label = m_scene.addNode(sphere, GraphScene::Geometry::Label);
    const GraphLabelImage image = GraphLabelImage::render(node.title, false);
    m_scene.setLabel(label, image.image, image.size);
    m_scene.setMaterial(label, {Qt::black, Qt::transparent, false});
    m_scene.setScale(label, labelScale, 0);
    // The x offset is a quarter of the unscaled label width: a width of 40 gives -10, which at
    // labelScale 0.5 is half the drawn width.
    m_scene.setPosition(label, {float(-0.25 * image.size.width()), labelHeight, 0}, 0);
    m_labelTitles.insert(label, node.title);
    return sphere;
}

GraphScene::NodeHandle NoteGraphSceneCoordinator::makeEdgeCylinder(double weight)
{
    const GraphScene::NodeHandle cylinder =
        m_scene.addNode(GraphScene::root, GraphScene::Geometry::Cylinder);
    m_scene.setRadius(cylinder, cylinderRadius(weight));
    // This placeholder height is replaced by positionCylinder, which is called straight after
    // creation in sync.
    m_scene.setHeight(cylinder, 1, 0);
    QColor color = Qt::black;
    color.setAlphaF(float(cylinderAlpha(weight)));
    m_scene.setMaterial(cylinder, {color, Qt::transparent, false});
    return cylinder;
}

void NoteGraphSceneCoordinator::positionCylinder(GraphScene::NodeHandle cylinder,
                                                 const QVector3D &from, const QVector3D &to)
{
    const QVector3D d = to - from;
    const float length = d.length();
    // The minimum keeps a non-zero height when both ends coincide.
    m_scene.setHeight(cylinder, std::max(length, minimumCylinderHeight), moveDuration);
    m_scene.setPosition(cylinder, (from + to) * 0.5f, moveDuration);
    // The cylinder stands along its local y axis; turn that axis onto the edge. Coincident ends
    // keep the last orientation, and rotationTo also copes with an edge along -y.
    if (length > 0)
        m_scene.setRotation(cylinder, QQuaternion::rotationTo({0, 1, 0}, d / length), moveDuration);
}

void NoteGraphSceneCoordinator::setHovered(const std::optional<QUuid> &nodeID)
{
    // Re-hovering the same note, or moving over empty space again, re-renders nothing.
    if (nodeID == m_hoveredNodeID)
        return;
    // The previously hovered note may have been removed by sync; its lookup then fails and nothing
    // is reset.
    if (m_hoveredNodeID) {
        if (const auto sphere = m_nodeSpheres.constFind(*m_hoveredNodeID);
            sphere != m_nodeSpheres.cend())
            setLabelHighlighted(false, *sphere);
    }
    m_hoveredNodeID = nodeID;
    if (m_hoveredNodeID) {
        if (const auto sphere = m_nodeSpheres.constFind(*m_hoveredNodeID);
            sphere != m_nodeSpheres.cend())
            setLabelHighlighted(true, *sphere);
    }
}

void NoteGraphSceneCoordinator::setLabelHighlighted(bool on, GraphScene::NodeHandle sphere)
{
    const QList<GraphScene::NodeHandle> children = m_scene.children(sphere);
    // This relies on the label being the sphere's first child, as makeNodeSphere adds it.
    if (children.isEmpty() || m_scene.geometry(children.first()) != GraphScene::Geometry::Label)
        return;
    const GraphScene::NodeHandle label = children.first();
    // The font changes at once, the rest over a short tween; the position stays, so the label
    // grows about its origin.
    const GraphLabelImage image = GraphLabelImage::render(m_labelTitles.value(label), on);
    m_scene.setLabel(label, image.image, image.size);
    m_scene.setScale(label, on ? hoveredLabelScale : labelScale, highlightDuration);
    // displayedNodes sorts by ascending render order, so 10 draws the hovered label after the
    // default-0 nodes.
    m_scene.setRenderOrder(label, on ? highlightedRenderOrder : 0);
    m_scene.setDiffuse(label, on ? hoverLabelColor() : QColor(Qt::black), highlightDuration);
}

std::optional<QUuid> NoteGraphSceneCoordinator::nodeID(GraphScene::NodeHandle node) const
{
    // A sphere resolves by its own name; a label has no name set, so it resolves through its
    // parent sphere's name.
    for (const GraphScene::NodeHandle candidate : {node, m_scene.parent(node)}) {
        const QUuid id = QUuid::fromString(m_scene.name(candidate));
        if (!id.isNull())
            return id;
    }
    return std::nullopt;
}

std::optional<QUuid> NoteGraphSceneCoordinator::hitNodeID(const QPointF &point) const
{
    const std::optional<GraphScene::Hit> hit = m_scene.hitTest(point);
    return hit ? nodeID(hit->node) : std::nullopt;
}

void NoteGraphSceneCoordinator::pointerMoved(const QPointF &point)
{
    setHovered(hitNodeID(point));
}

bool NoteGraphSceneCoordinator::pointerPressed(const QPointF &point)
{
    // A press on empty space clears any held note, and returning false leaves the press to the
    // camera control.
    m_draggedNodeID = hitNodeID(point);
    if (!m_draggedNodeID)
        return false;
    // A press on a label drags at its sphere centre's depth, as a press on the sphere does.
    m_dragAnchorWorldPosition =
        m_scene.displayedWorldPosition(m_nodeSpheres.value(*m_draggedNodeID));
    if (m_viewModel)
        m_viewModel->pin(*m_draggedNodeID);
    return true;
}

bool NoteGraphSceneCoordinator::pointerDragged(const QPointF &point)
{
    if (!m_draggedNodeID)
        return false;
    // The depth is recomputed through the current camera on every move, so the note stays at the
    // anchor's normalised depth under the pointer.
    const float depth = m_scene.projectPoint(m_dragAnchorWorldPosition).z();
    const QVector3D target = m_scene.unprojectPoint({float(point.x()), float(point.y()), depth});
    if (m_viewModel)
        m_viewModel->drag(*m_draggedNodeID, {target.x(), target.y(), target.z()});
    return true;
}

void NoteGraphSceneCoordinator::pointerReleased()
{
    // release is only sent when a note was held, but the held id is cleared in every case.
    if (m_draggedNodeID && m_viewModel)
        m_viewModel->release();
    m_draggedNodeID.reset();
}

} // namespace mossleaf
