#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mossleaf {

class EditorViewModel;

// The sheet that moves the caret to a line; it follows the pane's go-to-line state.
class GoToLineSheet : public QDialog
{
    Q_OBJECT

public:
    GoToLineSheet(EditorViewModel &viewModel, QWidget *parent);

    QLineEdit *lineField() const { return m_field; }
    QPushButton *goButton() const { return m_goButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void reject() override;

private:
    void refresh();

    EditorViewModel &m_viewModel;
    QLineEdit *m_field = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_goButton = nullptr;
};

} // namespace mossleaf
