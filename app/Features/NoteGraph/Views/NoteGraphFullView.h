#pragma once

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace mossleaf {

class NoteGraphViewModel;

// The graph window's content: a header with the title, a spinner while the model computes and
// the recompute button, over the 3D canvas, which shows an empty state when there is nothing to
// draw. Showing it shows the model and computes; hiding it hides the model.
class NoteGraphFullView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumWidth = 560;
    static constexpr int minimumHeight = 420;

    // Without a canvas, the view makes a NoteGraph3DView of the model.
    explicit NoteGraphFullView(NoteGraphViewModel *viewModel, QWidget *canvas = nullptr,
                               QWidget *parent = nullptr);

    // The canvas area's last known size, handed to the model on a recomputation.
    QSizeF canvasSize() const { return m_canvasSize; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recomputeLater();
    void updateState();

    QPointer<NoteGraphViewModel> m_viewModel;
    QSizeF m_canvasSize;
    QWidget *m_canvasArea = nullptr;
    QProgressBar *m_spinner = nullptr;
    QPushButton *m_recomputeButton = nullptr;
    QWidget *m_emptyState = nullptr;
};

} // namespace mossleaf
