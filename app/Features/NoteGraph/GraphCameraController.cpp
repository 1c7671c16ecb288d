/*
 * Turns mouse and wheel input into a camera that orbits a target point. press picks the gesture,
 * move changes yaw and pitch or shifts the target, and wheel changes the distance; apply then
 * rebuilds the scene camera's orientation and position from these values, overwriting what the
 * scene held.
 */
#include "Features/NoteGraph/GraphCameraController.h"

#include <algorithm>
#include <cmath>

namespace mossleaf {

GraphCameraController::GraphCameraController(GraphScene &scene) : m_scene(scene)
{
    const GraphScene::Camera camera = m_scene.camera();
    // Only the distance comes from the scene camera; the target starts at the origin and yaw and
    // pitch at zero.
    m_distance = camera.position.length();
}

void GraphCameraController::press(const QPointF &point, Qt::MouseButton button,
                                  Qt::KeyboardModifiers modifiers)
{
    m_lastPoint = point;
    if (button == Qt::LeftButton)
        m_gesture = modifiers.testFlag(Qt::ShiftModifier) ? Gesture::Pan : Gesture::Orbit;
    else if (button == Qt::RightButton || button == Qt::MiddleButton)
        m_gesture = Gesture::Pan;
    else
        m_gesture = Gesture::None;
}

void GraphCameraController::move(const QPointF &point)
{
    const QPointF delta = point - m_lastPoint;
    m_lastPoint = point;
    switch (m_gesture) {
    case Gesture::Orbit:
        m_yaw -= float(delta.x()) * degreesPerPixel;
        // Short of the poles, so the view's up never lines up with its direction.
        m_pitch =
            std::clamp(m_pitch - float(delta.y()) * degreesPerPixel, -maximumPitch, maximumPitch);
        break;
    case Gesture::Pan: {
        const GraphScene::Camera camera = m_scene.camera();
        // The view's height at the target's distance divided by its pixel height: distance 130, a
        // 60 degree field of view and 600 pixels give 2 * 130 * tan(30°) / 600 ≈ 0.25 units per
        // pixel.
        const float viewHeight = float(std::max<qreal>(m_scene.viewSize().height(), 1));
        const float unitsPerPixel =
            2 * m_distance * std::tan(qDegreesToRadians(camera.fieldOfView) / 2) / viewHeight;
        // Moves against the camera's right axis and with its up axis, since screen y grows
        // downwards.
        m_target -= camera.orientation.rotatedVector({1, 0, 0}) * float(delta.x()) * unitsPerPixel;
        m_target += camera.orientation.rotatedVector({0, 1, 0}) * float(delta.y()) * unitsPerPixel;
        break;
    }
    case Gesture::None:
        return;
    }
    apply();
}

void GraphCameraController::release()
{
    m_gesture = Gesture::None;
}

void GraphCameraController::wheel(int angleDelta)
{
    // Each eighth of a degree scales the distance by 0.999, so one 120 step gives about 0.887;
    // positive deltas move closer.
    m_distance = std::clamp(m_distance * std::pow(0.999f, float(angleDelta)), minimumDistance,
                            maximumDistance);
    apply();
}

void GraphCameraController::apply()
{
    GraphScene::Camera camera = m_scene.camera();
    camera.orientation = QQuaternion::fromEulerAngles(m_pitch, m_yaw, 0);
    // The camera sits distance units along its own z axis from the target.
    camera.position = m_target + camera.orientation.rotatedVector({0, 0, m_distance});
    m_scene.setCamera(camera);
}

} // namespace mossleaf
