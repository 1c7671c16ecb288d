/*
 * Builds the related-notes graph panel: a header row with the title, a busy bar and a recompute
 * button, then a divider, then a canvas area that stacks an empty-state overlay with the graph
 * canvas. The model's graphChanged and computingChanged signals both run updateState, which shows
 * the busy bar while computing and the overlay only when there are no nodes and nothing is
 * computing. An event filter on the canvas area records its size in m_canvasSize, and the
 * recompute button reads that size on a later event-loop pass. Show and hide events that the
 * program itself caused are passed on to the model, and a show also schedules a recomputation.
 */
#include "Features/NoteGraph/Views/NoteGraphFullView.h"

#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "Features/NoteGraph/Views/NoteGraph3DView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// Plain-text format stops the label from reading markup in its text. The point size is scaled from
// the label's inherited font, so a 10 pt default at 1.25 becomes 12.5 pt.
QLabel *plainLabel(const QString &text, qreal fontScale, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * fontScale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

NoteGraphFullView::NoteGraphFullView(NoteGraphViewModel *viewModel, QWidget *canvas,
                                     QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    // The canvas is white in every appearance, so the whole view is drawn light.
    QPalette light = palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Text, Qt::black);
    setPalette(light);
    setAutoFillBackground(true);
    setMinimumSize(minimumWidth, minimumHeight);

    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(14, 14, 14, 14);
    headerLayout->addWidget(plainLabel(QStringLiteral("연관 메모"), 1.25, true, header));
    headerLayout->addStretch();
    m_spinner = new QProgressBar(header);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    // A 0..0 range makes QProgressBar show an endless busy animation instead of a percentage, so
    // it serves as a spinner.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(48, 8);
    headerLayout->addWidget(m_spinner);
    m_recomputeButton = new QPushButton(QIcon::fromTheme(QStringLiteral("view-refresh")),
                                        QStringLiteral("다시 계산"), header);
    m_recomputeButton->setObjectName(QStringLiteral("recomputeButton"));
    // The click goes through recomputeLater, so the model computes on a later event-loop pass and
    // not inside the click handler.
    connect(m_recomputeButton, &QPushButton::clicked, this, &NoteGraphFullView::recomputeLater);
    headerLayout->addWidget(m_recomputeButton);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);

    m_canvasArea = new QWidget(this);
    // This filter is how m_canvasSize follows the canvas area's resizes.
    m_canvasArea->installEventFilter(this);
    auto *stack = new QStackedLayout(m_canvasArea);
    // In StackAll mode every page stays visible and the current one is only raised, so the overlay
    // can lie over the canvas without hiding it; updateState switches the overlay on and off with
    // setVisible.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_emptyState = new QWidget(m_canvasArea);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    // Mouse events pass through the overlay, so the canvas under it still gets them.
    m_emptyState->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->addStretch();
    for (QLabel *label :
         {plainLabel(QStringLiteral("연관된 메모가 아직 없어요"), 1.4, true, m_emptyState),
          plainLabel(QStringLiteral("메모 본문이 비슷한 단어를 쓸수록 자동으로 이어져요."), 1.0,
                     false, m_emptyState)}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        emptyLayout->addWidget(label);
    }
    emptyLayout->addStretch();
    stack->addWidget(m_emptyState);
    // Without an injected canvas, a NoteGraph3DView over the same model fills the canvas area.
    stack->addWidget(canvas ? canvas : new NoteGraph3DView(viewModel, m_canvasArea));
    // Making the overlay current raises it above the canvas.
    stack->setCurrentWidget(m_emptyState);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(divider);
    // Stretch factor 1 gives all extra height to the canvas area; the header and divider keep
    // their natural height.
    layout->addWidget(m_canvasArea, 1);

    // With a null model nothing is connected, and updateState treats the graph as empty and not
    // computing.
    if (viewModel) {
        connect(viewModel, &NoteGraphViewModel::graphChanged, this,
                &NoteGraphFullView::updateState);
        connect(viewModel, &NoteGraphViewModel::computingChanged, this,
                &NoteGraphFullView::updateState);
    }
    // Sets the first state here, because no signal has arrived yet.
    updateState();
}

// A computing model with zero nodes shows only the busy bar. An idle model with zero nodes shows
// only the overlay. An idle model with nodes shows neither.
void NoteGraphFullView::updateState()
{
    const bool computing = m_viewModel && m_viewModel->isComputing();
    const bool empty = !m_viewModel || m_viewModel->nodes().isEmpty();
    m_spinner->setVisible(computing);
    m_emptyState->setVisible(empty && !computing);
}

void NoteGraphFullView::recomputeLater()
{
    // The size is read when the computation starts, as a resize may come first.
    QTimer::singleShot(0, this, [this] {
        // The QPointer check skips the call if the model was destroyed while the call was queued.
        // The lambda is tied to this view, so it does not run if the view goes first.
        if (m_viewModel)
            m_viewModel->recompute(m_canvasSize.width(), m_canvasSize.height());
    });
}

void NoteGraphFullView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the dock is no new appearance.
    if (event->spontaneous())
        return;
    // Records the size at show time, because no resize may have reached the filter yet.
    m_canvasSize = m_canvasArea->size();
    if (m_viewModel)
        m_viewModel->show();
    // This deferred call reads the canvas area's size directly when it runs, after the layout has
    // had a pass.
    QTimer::singleShot(0, this, [this] {
        if (m_viewModel)
            m_viewModel->recompute(m_canvasArea->width(), m_canvasArea->height());
    });
}

void NoteGraphFullView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide from the window system, such as minimizing, leaves the model shown.
    if (!event->spontaneous() && m_viewModel)
        m_viewModel->hide();
}

bool NoteGraphFullView::eventFilter(QObject *watched, QEvent *event)
{
    // A resize is only recorded; the next recomputation uses it.
    if (watched == m_canvasArea && event->type() == QEvent::Resize)
        m_canvasSize = m_canvasArea->size();
    // The base filter returns false, so the resize still reaches the canvas area.
    return QWidget::eventFilter(watched, event);
}

} // namespace mossleaf
