/*
 * Shows the editor's heading outline in a fixed-width side panel: a header with a close button,
 * then either an empty notice or a tree of headings fed by a HeadingOutlineModel. Each change of
 * the view model runs refresh, which picks the notice or the tree and hands the headings to the
 * model. Expanded rows are tracked by heading position in a set that the tree's expanded and
 * collapsed signals fill and empty. That set is replayed after each model reset.
 */
#include "Features/Editor/Pane/Views/DocumentOutlineView.h"

#include "Features/Editor/Pane/Views/ContentUnavailableView.h"
#include "Features/Editor/Pane/Views/HeadingOutlineModel.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTreeView>

#include <utility>

namespace mossleaf {

DocumentOutlineView::DocumentOutlineView(EditorViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setFixedWidth(panelWidth);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);

    auto *title = new QLabel(QStringLiteral("개요"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    m_closeButton = new ToolbarIconButton(QStringLiteral("xmark"), QStringLiteral("개요 닫기"));
    // Closing only clears the view model's outline flag; the pane hides this view on its next
    // refresh.
    connect(m_closeButton, &QToolButton::clicked, this,
            [this] { m_viewModel.setShowingOutline(false); });
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(m_closeButton);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    m_emptyView = new ContentUnavailableView(
        QStringLiteral("list.bullet.indent"), QStringLiteral("제목이 없습니다"),
        QStringLiteral("문서에 제목(1~6)을 추가하면 여기에 목차로 나타납니다."));
    m_model = new HeadingOutlineModel(this);
    // The model gets the panel's font now and again on every font change, in changeEvent.
    m_model->setBodyFont(font());
    m_tree = new QTreeView;
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    // No selection, focus or editing: a row acts only through the clicked signal below.
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setTextElideMode(Qt::ElideRight);
    m_tree->setUniformRowHeights(false);
    m_tree->viewport()->setAutoFillBackground(false);
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        // Each row carries its heading's document position under posRole, and the click scrolls
        // the editor there.
        m_viewModel.scrollToHeading(index.data(HeadingOutlineModel::posRole).toLongLong());
    });
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        // Positions are stored rather than model indexes, because indexes do not survive a reset.
        m_expanded.insert(index.data(HeadingOutlineModel::posRole).toLongLong());
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        m_expanded.remove(index.data(HeadingOutlineModel::posRole).toLongLong());
    });
    m_content = new QStackedLayout;
    m_content->addWidget(m_emptyView);
    m_content->addWidget(m_tree);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(divider);
    layout->addLayout(m_content, 1);
    // Connected before the first refresh so later changes are seen; the call fills the panel right
    // away.
    connect(&m_viewModel, &EditorViewModel::changed, this, &DocumentOutlineView::refresh);
    refresh();
}

void DocumentOutlineView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_model->setBodyFont(font());
}

void DocumentOutlineView::refresh()
{
    const QList<HeadingOutlineItem> &headings = m_viewModel.headingOutline();
    // The page is chosen before the model is compared, so the empty notice and the tree always
    // match the current headings.
    m_content->setCurrentWidget(headings.isEmpty() ? static_cast<QWidget *>(m_emptyView) : m_tree);
    // When setItems reports no change, no reset happened, so the open rows are still open and
    // nothing needs restoring.
    if (!m_model->setItems(headings))
        return;
    // A reset collapses every row; the headings still there open again (which records them
    // anew), and the positions that vanished are forgotten.
    const QSet<qint64> wanted = std::exchange(m_expanded, {});
    // Example: with {10, 85} saved and the heading at 85 gone, only 10 is re-expanded, and its
    // expanded signal leaves the set as {10}.
    for (const qint64 pos : wanted) {
        const QModelIndex index = m_model->indexForPos(pos);
        if (index.isValid())
            m_tree->setExpanded(index, true);
    }
}

} // namespace mossleaf
