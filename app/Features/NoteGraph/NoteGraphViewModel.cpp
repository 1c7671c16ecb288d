/*
 * Loads the notes on a one-thread pool and scores them with the similarity engine. On the GUI
 * thread it publishes the notes that have an edge as nodes, keeping the positions of nodes that
 * stay and scattering new ones at random. A single-shot timer, re-armed after each step, drives
 * stepLayout. stepLayout adds up pairwise repulsion and weighted spring forces, then damps the
 * velocities and clamps the positions to a cube. A generation counter discards the results of
 * overtaken recomputations. A pinned node is left out of the layout's moves while drag sets its
 * position directly.
 */
#include "Features/NoteGraph/NoteGraphViewModel.h"

#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace mossleaf {

bool NoteGraphViewModel::Vector3::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

NoteGraphViewModel::NoteGraphViewModel(NoteUseCase noteUseCase, QObject *parent)
    : QObject(parent), m_noteUseCase(std::move(noteUseCase)),
      m_random(QRandomGenerator::system()->generate())
{
    m_recomputations.setMaxThreadCount(1);
    // Restarting the timer after each step makes the next tick wait a full interval after a step
    // ends, so slow steps never pile up; it keeps ticking until hide stops it.
    m_timer.setSingleShot(true);
    m_timer.setInterval(Physics::tickMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        step();
        m_timer.start();
    });
}

void NoteGraphViewModel::setRandomSeed(quint32 seed)
{
    m_random.seed(seed);
}

void NoteGraphViewModel::show()
{
    // show does not start the timer; only startSimulation does, which publish calls.
    m_isVisible = true;
    Q_EMIT visibilityChanged();
}

void NoteGraphViewModel::hide()
{
    m_isVisible = false;
    m_timer.stop();
    Q_EMIT visibilityChanged();
}

void NoteGraphViewModel::setComputing(bool computing)
{
    m_isComputing = computing;
    Q_EMIT computingChanged();
}

NoteGraphViewModel::Prepared NoteGraphViewModel::prepare(const QList<Note> &notes)
{
    QList<NoteSimilarityEngine::Item> items;
    QHash<QUuid, QString> titles;
    // The cap applies before blank texts are left out, so fewer may remain.
    for (const Note &note :
         notes.first(std::min<qsizetype>(notes.size(), NoteSimilarityEngine::maxNotes))) {
        if (note.plainText.trimmed().isEmpty())
            continue;
        items.append({note.id, note.plainText});
        titles.insert(note.id, note.displayTitle());
    }
    Prepared prepared;
    prepared.edges = NoteSimilarityEngine::edges(items);
    QSet<QUuid> connected;
    for (const NoteSimilarityEngine::Edge &edge : prepared.edges) {
        connected.insert(edge.from);
        connected.insert(edge.to);
    }
    // Notes without any edge are dropped, and the remaining ones keep their item order.
    for (const NoteSimilarityEngine::Item &item : items) {
        if (connected.contains(item.id))
            prepared.notes.append({item.id, titles.value(item.id)});
    }
    return prepared;
}

QFuture<void> NoteGraphViewModel::recompute(double canvasWidth, double canvasHeight)
{
    // Written as negated comparisons so that NaN sizes are rejected too; the ready future leaves
    // the computing flag untouched.
    if (!(canvasWidth > 0) || !(canvasHeight > 0))
        return QtFuture::makeReadyFuture();
    setComputing(true);
    const quint64 generation = ++m_generation;
    // The use case is copied into the worker lambda, so the worker does not touch this object's
    // members.
    const NoteUseCase notes = m_noteUseCase;
    return QtConcurrent::run(&m_recomputations,
                             [notes] {
                                 return prepare(notes.notes(NoteListFilter::all(),
                                                            NoteSortOrder::updatedDescending));
                             })
        .then(this,
              [this, generation](const Prepared &prepared) {
                  // A stale result is dropped without clearing the computing flag, which the
                  // newest recomputation still owns.
                  if (generation != m_generation)
                      return;
                  publish(prepared);
                  setComputing(false);
              })
        .onFailed(this, [this, generation] {
            // An overtaken recomputation changes nothing, even when it failed.
            if (generation != m_generation)
                return;
            // Only the newest recomputation's failure empties the graph.
            m_edges.clear();
            m_nodes.clear();
            Q_EMIT graphChanged();
            setComputing(false);
        });
}

void NoteGraphViewModel::publish(const Prepared &prepared)
{
    // Old positions are kept by id, so notes that survive a recompute keep their place.
    QHash<QUuid, Vector3> positions;
    for (const Node &node : std::as_const(m_nodes))
        positions.insert(node.id, node.position);
    m_edges = prepared.edges;
    QList<Node> nodes;
    nodes.reserve(prepared.notes.size());
    const auto spread = [this] {
        // generateDouble lies in [0, 1), so each coordinate lies in [-34, 34): a draw of 0.25
        // gives -34 + 17 = -17.
        return -Physics::initialSpread + m_random.generateDouble() * 2 * Physics::initialSpread;
    };
    for (const auto &[id, title] : prepared.notes) {
        // Velocity starts at zero for every node, including those that keep their position.
        Node node{id, title, {}, {}};
        if (const auto kept = positions.constFind(id); kept != positions.cend()) {
            node.position = *kept;
        } else {
            node.position.x = spread();
            node.position.y = spread();
            node.position.z = spread();
        }
        nodes.append(node);
    }
    m_nodes = nodes;
    Q_EMIT graphChanged();
    startSimulation();
}

void NoteGraphViewModel::startSimulation()
{
    m_timer.start();
}

void NoteGraphViewModel::step()
{
    // With fewer than two nodes nothing moves and stepped is not emitted, though the timer keeps
    // ticking.
    if (m_nodes.size() < 2)
        return;
    stepLayout(m_nodes, m_edges, m_pinnedNodeID);
    Q_EMIT stepped();
}

void NoteGraphViewModel::stepLayout(QList<Node> &nodes,
                                    const QList<NoteSimilarityEngine::Edge> &edges,
                                    const std::optional<QUuid> &pinnedNodeID)
{
    if (nodes.size() < 2)
        return;
    const qsizetype count = nodes.size();
    QList<Vector3> forces(count);
    for (qsizetype i = 0; i < count; ++i) {
        for (qsizetype j = i + 1; j < count; ++j) {
            const Vector3 d = nodes[i].position - nodes[j].position;
            // Squared distance is floored at 4, so repulsion is 900/distance² along d: at distance
            // 10 it is 9. Coincident nodes have d = 0 and therefore get no repulsion from each
            // other.
            const double m = std::max(d.dot(d), Physics::minimumSquaredDistance);
            const Vector3 force = d * (Physics::repulsion / m) / std::sqrt(m);
            forces[i] = forces[i] + force;
            forces[j] = forces[j] - force;
        }
    }
    QHash<QUuid, qsizetype> indices;
    for (qsizetype index = 0; index < count; ++index)
        indices.insert(nodes[index].id, index);
    for (const NoteSimilarityEngine::Edge &edge : std::as_const(edges)) {
        const auto from = indices.constFind(edge.from);
        const auto to = indices.constFind(edge.to);
        if (from == indices.cend() || to == indices.cend())
            continue;
        const Vector3 d = nodes[*to].position - nodes[*from].position;
        // The spring pulls the ends together beyond 16 and pushes them apart below it: distance 26
        // at weight 0.5 gives (26 − 16) × 0.03 × 0.5 = 0.15.
        const double distance = std::max(std::sqrt(d.dot(d)), Physics::minimumSpringLength);
        const double strength =
            (distance - Physics::springLength) * Physics::springStrength * edge.weight;
        const Vector3 force = d / distance * strength;
        forces[*from] = forces[*from] + force;
        forces[*to] = forces[*to] - force;
    }
    const auto clamp = [](double value) {
        return std::min(std::max(value, -Physics::bound), Physics::bound);
    };
    for (qsizetype index = 0; index < count; ++index) {
        Node &node = nodes[index];
        // The pinned node is not moved, but it still pushes and pulls the others through the
        // forces computed above.
        if (pinnedNodeID && node.id == *pinnedNodeID)
            continue;
        // Each force adds directly to the velocity, as for unit mass per tick, and 0.82 damping
        // then bleeds energy away so the layout settles.
        node.velocity = (node.velocity + forces[index]) * Physics::damping;
        const Vector3 moved = node.position + node.velocity;
        node.position = {clamp(moved.x), clamp(moved.y), clamp(moved.z)};
    }
}

void NoteGraphViewModel::pin(const QUuid &nodeID)
{
    // Any id is accepted; an id with no node simply excludes nothing from the layout.
    m_pinnedNodeID = nodeID;
}

void NoteGraphViewModel::drag(const QUuid &nodeID, const Vector3 &position)
{
    // One point that is not finite would spread to every node through the repulsion.
    if (!position.isFinite())
        return;
    const auto node = std::find_if(m_nodes.begin(), m_nodes.end(),
                                   [&](const Node &candidate) { return candidate.id == nodeID; });
    if (node == m_nodes.end())
        return;
    // Zeroing the velocity keeps an unpinned node from drifting on with its old motion after the
    // jump.
    node->position = position;
    node->velocity = {};
    // stepped is emitted here so that views redraw at once, without waiting for the next tick.
    Q_EMIT stepped();
}

void NoteGraphViewModel::release()
{
    // The timer is already running, so the released node rejoins the next step.
    m_pinnedNodeID.reset();
}

} // namespace mossleaf
