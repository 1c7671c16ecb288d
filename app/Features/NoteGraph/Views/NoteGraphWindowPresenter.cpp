/*
 * Owns one top-level window holding a NoteGraphFullView. The window is made on the first show and
 * reused after that. Each show records the model, then shows and raises the window. The presenter
 * filters the window's events and, when the window closes, hides the last model it was shown with
 * through a queued call.
 */
#include "Features/NoteGraph/Views/NoteGraphWindowPresenter.h"

#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteGraph/Views/NoteGraphFullView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace mossleaf {

NoteGraphWindowPresenter::NoteGraphWindowPresenter(CanvasFactory canvasFactory, QObject *parent)
    : QObject(parent), m_canvasFactory(std::move(canvasFactory))
{
}

NoteGraphWindowPresenter::~NoteGraphWindowPresenter() = default;

void NoteGraphWindowPresenter::show(NoteGraphViewModel *viewModel)
{
    m_viewModel = viewModel;
    if (!m_window) {
        // The window keeps the view it was made with, bound to this first model.
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("연관 메모"));
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new NoteGraphFullView(
            viewModel, m_canvasFactory ? m_canvasFactory(viewModel) : nullptr, m_window.get()));
        m_window->resize(windowWidth, windowHeight);
        // Centres the window's frame on the primary screen's available area. Placement is skipped
        // when there is no primary screen.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
        m_window->installEventFilter(this);
    }
    m_window->show();
    m_window->raise();
    // Bringing the window forward is best effort; the window manager may refuse.
    m_window->activateWindow();
}

bool NoteGraphWindowPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        // Queued so that the hide runs after the close event has been handled. The QPointer check
        // skips a model that was destroyed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_viewModel)
                    m_viewModel->hide();
            },
            Qt::QueuedConnection);
    }
    // The base filter returns false, so the window still handles its close.
    return QObject::eventFilter(watched, event);
}

} // namespace mossleaf
