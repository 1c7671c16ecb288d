#pragma once

#include "Features/NoteGraph/NoteSimilarityEngine.h"
#include "Services/NoteUseCase.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <optional>

namespace mossleaf {

// The related-notes graph: loads the notes, keeps the related ones as nodes in a 3D layout and
// moves them with a force simulation stepped every 16 ms while it runs. Lives on the GUI thread.
class NoteGraphViewModel : public QObject
{
    Q_OBJECT

public:
    struct Vector3
    {
        double x = 0;
        double y = 0;
        double z = 0;

        Vector3 operator+(const Vector3 &other) const
        {
            return {x + other.x, y + other.y, z + other.z};
        }
        Vector3 operator-(const Vector3 &other) const
        {
            return {x - other.x, y - other.y, z - other.z};
        }
        Vector3 operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
        Vector3 operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
        double dot(const Vector3 &other) const { return x * other.x + y * other.y + z * other.z; }
        bool isFinite() const;
        bool operator==(const Vector3 &) const = default;
    };

    struct Node
    {
        QUuid id;
        QString title;
        Vector3 position;
        Vector3 velocity;

        bool operator==(const Node &) const = default;
    };

    struct Physics
    {
        static constexpr double repulsion = 900.0;
        static constexpr double springLength = 16.0;
        static constexpr double springStrength = 0.03;
        static constexpr double damping = 0.82;
        static constexpr double initialSpread = 34.0;
        static constexpr double bound = 60.0;
        static constexpr int tickMilliseconds = 16;
        static constexpr double minimumSquaredDistance = 4.0;
        static constexpr double minimumSpringLength = 0.5;
    };

    explicit NoteGraphViewModel(NoteUseCase noteUseCase, QObject *parent = nullptr);

    bool isVisible() const { return m_isVisible; }
    const QList<Node> &nodes() const { return m_nodes; }
    const QList<NoteSimilarityEngine::Edge> &edges() const { return m_edges; }
    bool isComputing() const { return m_isComputing; }
    const std::optional<QUuid> &pinnedNodeID() const { return m_pinnedNodeID; }
    bool isSimulating() const { return m_timer.isActive(); }

    void show();
    // Stops the simulation; nodes, edges and the pinned node stay.
    void hide();
    // Rebuilds the graph from the current notes and restarts the simulation. Only the newest of
    // overlapping recomputations publishes. Does nothing for a canvas without area.
    QFuture<void> recompute(double canvasWidth, double canvasHeight);
    void pin(const QUuid &nodeID);
    // Moves the node there and stops it; a point that is not finite is ignored.
    void drag(const QUuid &nodeID, const Vector3 &position);
    void release();

    void startSimulation();
    void step();
    // One step of the force layout: all forces from the positions at its start, then every node
    // but the pinned one moves. Pure, so it can be measured on its own.
    static void stepLayout(QList<Node> &nodes, const QList<NoteSimilarityEngine::Edge> &edges,
                           const std::optional<QUuid> &pinnedNodeID);
    // The source of new nodes' starting points.
    void setRandomSeed(quint32 seed);

Q_SIGNALS:
    void visibilityChanged();
    void computingChanged();
    // The edges and then the nodes were replaced.
    void graphChanged();
    // One simulation step (or a drag) moved nodes.
    void stepped();

private:
    struct Prepared
    {
        QList<std::pair<QUuid, QString>> notes;
        QList<NoteSimilarityEngine::Edge> edges;
    };

    static Prepared prepare(const QList<Note> &notes);
    void publish(const Prepared &prepared);
    void setComputing(bool computing);

    NoteUseCase m_noteUseCase;
    bool m_isVisible = false;
    QList<Node> m_nodes;
    QList<NoteSimilarityEngine::Edge> m_edges;
    bool m_isComputing = false;
    std::optional<QUuid> m_pinnedNodeID;
    QTimer m_timer;
    QRandomGenerator m_random;
    quint64 m_generation = 0;
    // Recomputations run on a thread of their own: the similarity engine spreads its work over
    // the global pool and waits for it, which must not happen on a thread of that pool (two
    // recomputations on a two-core machine would hold both threads and wait forever).
    QThreadPool m_recomputations;
};

} // namespace mossleaf
