#pragma once

#include "Features/NoteGraph/GraphScene.h"

#include <QPointF>

namespace mossleaf {

// Orbits the scene's camera about a target with the left button, pans with the right or middle
// button (or shift and left), and zooms with the wheel.
class GraphCameraController
{
public:
    static constexpr float degreesPerPixel = 0.4f;
    static constexpr float maximumPitch = 89;
    static constexpr float minimumDistance = 8;
    static constexpr float maximumDistance = 380;

    explicit GraphCameraController(GraphScene &scene);

    void press(const QPointF &point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void move(const QPointF &point);
    void release();
    // Wheel steps in eighths of a degree, as QWheelEvent::angleDelta gives them.
    void wheel(int angleDelta);

private:
    enum class Gesture { None, Orbit, Pan };

    void apply();

    GraphScene &m_scene;
    Gesture m_gesture = Gesture::None;
    QPointF m_lastPoint;
    QVector3D m_target;
    float m_distance = 130;
    float m_yaw = 0;
    float m_pitch = 0;
};

} // namespace mossleaf
