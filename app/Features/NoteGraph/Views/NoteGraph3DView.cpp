/*
 * Widget that hosts GraphRenderer and sends input to the scene coordinator or the camera. Model
 * signals call syncWithModel(), which feeds nodes and edges to the coordinator; input handlers and
 * sync then call update() only when the scene reports it needs display, and paintGL() keeps
 * requesting frames while the scene animates. The renderer is created in initializeGL() and
 * released in the GL context before that context or the widget goes away.
 */
#include "Features/NoteGraph/Views/NoteGraph3DView.h"

#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteGraph/Views/GraphRenderer.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

namespace mossleaf {

NoteGraph3DView::NoteGraph3DView(NoteGraphViewModel *viewModel, QWidget *parent)
    : QOpenGLWidget(parent), m_viewModel(viewModel), m_coordinator(viewModel),
      m_camera(m_coordinator.scene())
{
    // Requests OpenGL 3.3 core to match the shaders, 4× multisampling and a 24-bit depth buffer;
    // QOpenGLWidget takes the format only before the widget is first shown.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setSamples(4);
    format.setDepthBufferSize(24);
    setFormat(format);
    // Tracking makes move events arrive without a pressed button, which drives hover.
    setMouseTracking(true);
    if (viewModel) {
        connect(viewModel, &NoteGraphViewModel::graphChanged, this,
                &NoteGraph3DView::syncWithModel);
        connect(viewModel, &NoteGraphViewModel::stepped, this, &NoteGraph3DView::syncWithModel);
    }
    syncWithModel();
}

NoteGraph3DView::~NoteGraph3DView()
{
    releaseRenderer();
}

void NoteGraph3DView::releaseRenderer()
{
    if (!m_renderer)
        return;
    // GL objects can only be deleted with their own context current; the null check above makes
    // the second call a no-op, whether from the destructor or the context signal.
    makeCurrent();
    m_renderer.reset();
    doneCurrent();
}

void NoteGraph3DView::syncWithModel()
{
    // m_viewModel is a QPointer, so a deleted model skips the sync but still lets pending display
    // run.
    if (m_viewModel)
        m_coordinator.sync(m_viewModel->nodes(), m_viewModel->edges());
    updateIfNeeded();
}

void NoteGraph3DView::updateIfNeeded()
{
    if (m_coordinator.scene().takeNeedsDisplay())
        update();
}

void NoteGraph3DView::initializeGL()
{
    // The renderer's objects belong to this context; let them go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &NoteGraph3DView::releaseRenderer,
            Qt::UniqueConnection);
    m_renderer = std::make_unique<GraphRenderer>();
}

void NoteGraph3DView::resizeGL(int width, int height)
{
    Q_UNUSED(width)
    Q_UNUSED(height)
    m_coordinator.scene().setViewSize(size());
}

void NoteGraph3DView::paintGL()
{
    GraphScene &scene = m_coordinator.scene();
    // Clears the flag because this paint already shows the current state.
    scene.takeNeedsDisplay();
    // Converts to device pixels, so an 800×600 widget at ratio 2 renders 1600×1200.
    m_renderer->draw(scene, size() * devicePixelRatio());
    if (scene.isAnimating())
        update();
}

void NoteGraph3DView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        m_coordinator.pointerMoved(event->position());
    } else if (!m_coordinator.pointerDragged(event->position())) {
        m_camera.move(event->position());
    }
    updateIfNeeded();
}

void NoteGraph3DView::mousePressEvent(QMouseEvent *event)
{
    // A left press on a note goes to the coordinator only, so the camera does not start orbiting.
    if (event->button() == Qt::LeftButton && m_coordinator.pointerPressed(event->position()))
        return;
    m_camera.press(event->position(), event->button(), event->modifiers());
}

void NoteGraph3DView::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_coordinator.pointerReleased();
    m_camera.release();
    updateIfNeeded();
}

void NoteGraph3DView::wheelEvent(QWheelEvent *event)
{
    m_camera.wheel(event->angleDelta().y());
    updateIfNeeded();
}

} // namespace mossleaf
