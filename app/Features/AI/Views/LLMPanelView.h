#pragma once

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace mossleaf {

class LLMPanelViewModel;
class SymbolLabel;

// The AI side panel of an editor pane: task, scope and prompt, send or stop, the answer as it
// arrives, and copying or applying it. Shows its model and keeps no state of its own.
class LLMPanelView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 300;

    explicit LLMPanelView(LLMPanelViewModel *viewModel, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeMissingKeyNotice();
    QWidget *makeControls();
    void refresh();
    // Shows the answer's newest pieces at most once per frame; the first piece at once.
    void answerGrew();
    void showResponse();
    void showAlerts();

    LLMPanelViewModel *m_viewModel;
    QWidget *m_missingKeyNotice = nullptr;
    QWidget *m_controls = nullptr;
    QComboBox *m_taskPicker = nullptr;
    QPlainTextEdit *m_customPrompt = nullptr;
    QButtonGroup *m_scopes = nullptr;
    QLabel *m_estimate = nullptr;
    QPushButton *m_sendButton = nullptr;
    QWidget *m_actionButtons = nullptr;
    QLabel *m_error = nullptr;
    QPlainTextEdit *m_response = nullptr;
    QTimer *m_responseUpdate = nullptr;
    QWidget *m_applyButtons = nullptr;
    SymbolLabel *m_doneBadge = nullptr;
    QMessageBox *m_missingKeyAlert = nullptr;
    QMessageBox *m_billingAlert = nullptr;
};

} // namespace mossleaf
