#pragma once

#include "Features/NoteGraph/GraphScene.h"
#include "Features/NoteGraph/NoteGraphViewModel.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <optional>
#include <utility>

namespace mossleaf {

// Keeps a scene in step with the graph model: one lit sphere with a title label per note, one
// thin cylinder per edge; moves the label highlight with the pointer and turns a press on a note
// into pin, drag and release on the model. Refers to the model weakly.
class NoteGraphSceneCoordinator
{
public:
    static constexpr float labelScale = 0.5f;
    static constexpr float hoveredLabelScale = 1.6f;
    static constexpr float sphereRadius = 3.4f;
    static constexpr float labelHeight = 4.6f;
    static constexpr double moveDuration = 0.2;
    static constexpr double highlightDuration = 0.12;
    static constexpr float minimumCylinderHeight = 0.001f;
    static constexpr int highlightedRenderOrder = 10;
    static QColor hoverLabelColor();
    static float cylinderRadius(double weight);
    static double cylinderAlpha(double weight);
    // An edge's ends in a fixed order: as unique as the edge's text id, without building text
    // for every edge on every step.
    using EdgeKey = std::pair<QUuid, QUuid>;
    static EdgeKey edgeKey(const NoteSimilarityEngine::Edge &edge);

    explicit NoteGraphSceneCoordinator(NoteGraphViewModel *viewModel, GraphScene::Clock clock = {});

    GraphScene &scene() { return m_scene; }
    const GraphScene &scene() const { return m_scene; }
    const QHash<QUuid, GraphScene::NodeHandle> &nodeSpheres() const { return m_nodeSpheres; }
    const QHash<EdgeKey, GraphScene::NodeHandle> &edgeCylinders() const { return m_edgeCylinders; }
    const std::optional<QUuid> &hoveredNodeID() const { return m_hoveredNodeID; }
    const std::optional<QUuid> &draggedNodeID() const { return m_draggedNodeID; }

    // Brings the scene in line with one model snapshot.
    void sync(const QList<NoteGraphViewModel::Node> &nodes,
              const QList<NoteSimilarityEngine::Edge> &edges);
    void setHovered(const std::optional<QUuid> &nodeID);
    // The note a scene node stands for: its own name or its parent's.
    std::optional<QUuid> nodeID(GraphScene::NodeHandle node) const;

    // Pointer events at view points. A press or drag that returns true holds a note and must not
    // reach the camera control; moves and releases always reach it.
    void pointerMoved(const QPointF &point);
    bool pointerPressed(const QPointF &point);
    bool pointerDragged(const QPointF &point);
    void pointerReleased();

private:
    GraphScene::NodeHandle makeNodeSphere(const NoteGraphViewModel::Node &node);
    GraphScene::NodeHandle makeEdgeCylinder(double weight);
    void positionCylinder(GraphScene::NodeHandle cylinder, const QVector3D &from,
                          const QVector3D &to);
    void setLabelHighlighted(bool on, GraphScene::NodeHandle sphere);
    std::optional<QUuid> hitNodeID(const QPointF &point) const;

    GraphScene m_scene;
    QPointer<NoteGraphViewModel> m_viewModel;
    QHash<QUuid, GraphScene::NodeHandle> m_nodeSpheres;
    QHash<EdgeKey, GraphScene::NodeHandle> m_edgeCylinders;
    QHash<GraphScene::NodeHandle, QString> m_labelTitles;
    std::optional<QUuid> m_hoveredNodeID;
    std::optional<QUuid> m_draggedNodeID;
    QVector3D m_dragAnchorWorldPosition;
};

} // namespace mossleaf
