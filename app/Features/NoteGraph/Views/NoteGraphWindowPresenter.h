#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace mossleaf {

class NoteGraphViewModel;

// Opens the related-notes window: made once, then brought back to the front on every later call,
// also after it was closed. Closing it hides the model it was last shown with.
class NoteGraphWindowPresenter : public QObject
{
    Q_OBJECT

public:
    static constexpr int windowWidth = 960;
    static constexpr int windowHeight = 720;
    // Makes the canvas of a new window; empty for the 3D view.
    using CanvasFactory = std::function<QWidget *(NoteGraphViewModel *)>;

    explicit NoteGraphWindowPresenter(CanvasFactory canvasFactory = {}, QObject *parent = nullptr);
    ~NoteGraphWindowPresenter() override;

    void show(NoteGraphViewModel *viewModel);
    QWidget *window() const { return m_window.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CanvasFactory m_canvasFactory;
    std::unique_ptr<QWidget> m_window;
    QPointer<NoteGraphViewModel> m_viewModel;
};

} // namespace mossleaf
