#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mossleaf {

class EditorViewModel;

// The pane's find strip with its optional replace row. It keeps no state of its own: fields,
// toggles and messages are the pane's, and it is shown while the pane's find mode is on.
// Return finds forwards, Shift+Return backwards, Escape closes the bar.
class FindReplaceBar : public QFrame
{
    Q_OBJECT

public:
    explicit FindReplaceBar(EditorViewModel &viewModel, QWidget *parent = nullptr);

    QLineEdit *queryField() const { return m_queryField; }
    QToolButton *caseToggle() const { return m_caseToggle; }
    QToolButton *previousButton() const { return m_previousButton; }
    QToolButton *nextButton() const { return m_nextButton; }
    QToolButton *replaceToggle() const { return m_replaceToggle; }
    QLabel *noMatchLabel() const { return m_noMatchLabel; }
    QToolButton *closeButton() const { return m_closeButton; }
    QWidget *replaceRow() const { return m_replaceRow; }
    QLineEdit *replaceField() const { return m_replaceField; }
    QPushButton *replaceButton() const { return m_replaceButton; }
    QPushButton *replaceAllButton() const { return m_replaceAllButton; }
    QLabel *statusLabel() const { return m_statusLabel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QToolButton *symbolButton(const QString &toolTip);
    QLabel *symbolLabel();
    void refresh();
    void paintSymbols();

    EditorViewModel &m_viewModel;
    QLabel *m_findSymbol = nullptr;
    QLineEdit *m_queryField = nullptr;
    QToolButton *m_caseToggle = nullptr;
    QToolButton *m_previousButton = nullptr;
    QToolButton *m_nextButton = nullptr;
    QToolButton *m_replaceToggle = nullptr;
    QLabel *m_noMatchLabel = nullptr;
    QToolButton *m_closeButton = nullptr;
    QWidget *m_replaceRow = nullptr;
    QLabel *m_replaceSymbol = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_replaceAllButton = nullptr;
    QLabel *m_statusLabel = nullptr;
};

} // namespace mossleaf
