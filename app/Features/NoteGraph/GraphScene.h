#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QPointF>
#include <QQuaternion>
#include <QSizeF>
#include <QString>
#include <QVector3D>
#include <functional>
#include <optional>

namespace mossleaf {

// A small retained 3D scene without any graphics API: node hierarchy, geometry kinds, materials,
// transforms that tween from what is displayed, picking and projection. A renderer reads it.
class GraphScene
{
public:
    using NodeHandle = int;
    static constexpr NodeHandle root = 0;
    // Seconds on a monotonic clock; tests pass their own.
    using Clock = std::function<double()>;

    enum class Geometry { None, Sphere, Cylinder, Label };

    struct Material
    {
        QColor diffuse = Qt::white;
        QColor emission = Qt::transparent;
        bool lit = true;
    };

    // What a renderer draws for one node, with every value as displayed at that time.
    struct DisplayedNode
    {
        NodeHandle handle = root;
        Geometry geometry = Geometry::None;
        // Sphere: radius; cylinder: radius and height; label: the quad's size before scale.
        float radius = 0;
        float height = 0;
        QSizeF labelSize;
        QImage labelImage;
        Material material;
        QVector3D worldPosition;
        QMatrix4x4 worldTransform;
        float scale = 1;
        int renderOrder = 0;
    };

    struct Hit
    {
        NodeHandle node = root;
        float distance = 0;
    };

    struct Camera
    {
        QVector3D position{0, 0, 130};
        QQuaternion orientation;
        float fieldOfView = 55;
        float nearPlane = 1;
        float farPlane = 400;
    };

    explicit GraphScene(Clock clock = {});

    double now() const { return m_clock(); }

    NodeHandle addNode(NodeHandle parent, Geometry geometry);
    // Detaches the node with all its descendants.
    void removeNode(NodeHandle node);
    bool contains(NodeHandle node) const { return m_nodes.contains(node); }
    QList<NodeHandle> children(NodeHandle node) const;
    NodeHandle parent(NodeHandle node) const;
    int nodeCount() const { return m_nodes.size(); }

    QString name(NodeHandle node) const;
    void setName(NodeHandle node, const QString &name);
    Geometry geometry(NodeHandle node) const;
    float radius(NodeHandle node) const;
    void setRadius(NodeHandle node, float radius);
    Material material(NodeHandle node) const;
    void setMaterial(NodeHandle node, const Material &material);
    void setLabel(NodeHandle node, const QImage &image, const QSizeF &size);
    QSizeF labelSize(NodeHandle node) const;
    QImage labelImage(NodeHandle node) const;
    int renderOrder(NodeHandle node) const;

    // Each change moves from the displayed value to the new one over the duration in seconds;
    // 0 applies it at once.
    void setPosition(NodeHandle node, const QVector3D &position, double duration);
    void setHeight(NodeHandle node, float height, double duration);
    void setRotation(NodeHandle node, const QQuaternion &rotation, double duration);
    void setScale(NodeHandle node, float scale, double duration);
    void setDiffuse(NodeHandle node, const QColor &color, double duration);
    void setRenderOrder(NodeHandle node, int order);

    // Target values, as set last.
    QVector3D position(NodeHandle node) const;
    float height(NodeHandle node) const;
    QQuaternion rotation(NodeHandle node) const;
    float scale(NodeHandle node) const;
    // Values as displayed now, mid-tween.
    QVector3D displayedPosition(NodeHandle node) const;
    QVector3D displayedWorldPosition(NodeHandle node) const;
    float displayedHeight(NodeHandle node) const;
    float displayedScale(NodeHandle node) const;
    QColor displayedDiffuse(NodeHandle node) const;

    bool isAnimating() const;
    // True once after any change that a drawing would show.
    bool takeNeedsDisplay();

    Camera camera() const { return m_camera; }
    void setCamera(const Camera &camera);
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    QMatrix4x4 viewMatrix() const;
    QMatrix4x4 projectionMatrix() const;

    // View point (x, y from the top left, z the normalised depth: 0 at near, 1 at far).
    QVector3D projectPoint(const QVector3D &world) const;
    QVector3D unprojectPoint(const QVector3D &viewPoint) const;
    // The nearest sphere, cylinder or label under the view point.
    std::optional<Hit> hitTest(const QPointF &viewPoint) const;

    // Every node with geometry, in drawing order: ascending render order, stable otherwise.
    QList<DisplayedNode> displayedNodes() const;

private:
    template <typename T> struct Tween
    {
        T from{};
        T to{};
        double start = 0;
        double duration = 0;
    };

    struct Node
    {
        NodeHandle parent = root;
        QList<NodeHandle> children;
        QString name;
        Geometry geometry = Geometry::None;
        float radius = 0;
        QSizeF labelSize;
        QImage labelImage;
        Material material;
        int renderOrder = 0;
        Tween<QVector3D> position;
        Tween<float> height{1, 1};
        Tween<QQuaternion> rotation;
        Tween<float> scale{1, 1};
        Tween<QColor> diffuse{Qt::white, Qt::white};
    };

    template <typename T> T displayed(const Tween<T> &tween) const;
    template <typename T> T displayed(const Tween<T> &tween, double now) const;
    template <typename T> void retarget(Tween<T> &tween, const T &value, double duration);
    QMatrix4x4 displayedWorldTransform(NodeHandle node) const;
    std::optional<float> hitDistance(NodeHandle handle, const Node &node, const QVector3D &origin,
                                     const QVector3D &direction) const;

    Clock m_clock;
    QHash<NodeHandle, Node> m_nodes;
    NodeHandle m_nextHandle = 1;
    QList<NodeHandle> m_rootChildren;
    Camera m_camera;
    QSizeF m_viewSize;
    bool m_needsDisplay = true;
};

} // namespace mossleaf
