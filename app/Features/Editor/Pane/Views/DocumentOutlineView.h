#pragma once

#include <QSet>
#include <QWidget>

class QStackedLayout;
class QTreeView;

namespace mossleaf {

class ContentUnavailableView;
class EditorViewModel;
class HeadingOutlineModel;
class ToolbarIconButton;

// The pane's heading outline: the open document's headings as a tree; a click scrolls the
// editor to the heading. A report equal to the last one rebuilds nothing, and the expanded
// headings stay expanded across rebuilds, keyed by position.
class DocumentOutlineView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 220;

    explicit DocumentOutlineView(EditorViewModel &viewModel, QWidget *parent = nullptr);

    ToolbarIconButton *closeButton() const { return m_closeButton; }
    ContentUnavailableView *emptyView() const { return m_emptyView; }
    QTreeView *tree() const { return m_tree; }
    HeadingOutlineModel *model() const { return m_model; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    EditorViewModel &m_viewModel;
    HeadingOutlineModel *m_model = nullptr;
    ToolbarIconButton *m_closeButton = nullptr;
    ContentUnavailableView *m_emptyView = nullptr;
    QTreeView *m_tree = nullptr;
    QStackedLayout *m_content = nullptr;
    QSet<qint64> m_expanded;
};

} // namespace mossleaf
