#pragma once

#include <QFrame>

class QPushButton;

namespace mossleaf {

class EditorViewModel;

// The warning shown while another pane stored the note first; it offers to reload the note.
class ConflictBanner : public QFrame
{
    Q_OBJECT

public:
    explicit ConflictBanner(EditorViewModel &viewModel, QWidget *parent = nullptr);

    QPushButton *reloadButton() const { return m_reloadButton; }

private:
    EditorViewModel &m_viewModel;
    QPushButton *m_reloadButton = nullptr;
};

} // namespace mossleaf
