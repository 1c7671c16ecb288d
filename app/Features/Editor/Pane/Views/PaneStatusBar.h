#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace mossleaf {

class EditorViewModel;

// The line under a text note: save state, code block, caret, counts, line ending, encoding.
class PaneStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit PaneStatusBar(EditorViewModel &viewModel, QWidget *parent = nullptr);

    QProgressBar *spinner() const { return m_spinner; }
    QLabel *saveSymbol() const { return m_saveSymbol; }
    QLabel *saveText() const { return m_saveText; }
    QLabel *codeBlock() const { return m_codeBlock; }
    QLabel *caret() const { return m_caret; }
    QLabel *counts() const { return m_counts; }
    QLabel *lineEnding() const { return m_lineEnding; }
    QLabel *encoding() const { return m_encoding; }

private:
    void refresh();

    EditorViewModel &m_viewModel;
    QProgressBar *m_spinner = nullptr;
    QLabel *m_saveSymbol = nullptr;
    QLabel *m_saveText = nullptr;
    QLabel *m_codeBlock = nullptr;
    QLabel *m_caret = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_lineEnding = nullptr;
    QLabel *m_encoding = nullptr;
    // Whole-note counts are taken once per plain-text change, not per caret move.
    QString m_countedText;
    bool m_counted = false;
    qsizetype m_characterCount = 0;
    qsizetype m_wordCount = 0;
    QString m_lineEndingLabel;
};

} // namespace mossleaf
