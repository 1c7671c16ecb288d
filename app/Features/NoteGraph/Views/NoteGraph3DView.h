#pragma once

#include "Features/NoteGraph/GraphCameraController.h"
#include "Features/NoteGraph/NoteGraphSceneCoordinator.h"

#include <QOpenGLWidget>
#include <memory>

namespace mossleaf {

class GraphRenderer;
class NoteGraphViewModel;

// The related-notes graph in 3D: follows the model's snapshots, hovers and drags notes, and
// orbits, pans and zooms the camera with presses that hit no note. Draws only when something
// it shows has changed or is still moving.
class NoteGraph3DView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit NoteGraph3DView(NoteGraphViewModel *viewModel, QWidget *parent = nullptr);
    ~NoteGraph3DView() override;

    NoteGraphSceneCoordinator &coordinator() { return m_coordinator; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void syncWithModel();
    void updateIfNeeded();
    void releaseRenderer();

    QPointer<NoteGraphViewModel> m_viewModel;
    NoteGraphSceneCoordinator m_coordinator;
    GraphCameraController m_camera;
    std::unique_ptr<GraphRenderer> m_renderer;
};

} // namespace mossleaf
