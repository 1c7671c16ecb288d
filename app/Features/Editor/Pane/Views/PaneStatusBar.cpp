/*
 * Shows a text note's save state, code block, caret position, counts, line ending and encoding as
 * a row of small labels. Every change the view model reports runs refresh, which rewrites all
 * labels; the whole-note counts and line-ending label are cached and taken again only when the
 * plain text differs from the text last counted.
 */
#include "Features/Editor/Pane/Views/PaneStatusBar.h"

#include "Features/Editor/Pane/PaneStatusText.h"
#include "Features/Editor/State/EditorViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace mossleaf {
namespace {

// Every status label shares this look: plain text, 85% of the default point size and the palette's
// placeholder colour.
QLabel *captionLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont caption = label->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    label->setFont(caption);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

PaneStatusBar::PaneStatusBar(EditorViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    m_spinner = new QProgressBar(this);
    // A range of 0 to 0 makes the progress bar a busy indicator with no value.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(24, 8);
    m_saveSymbol = captionLabel(this);
    m_saveText = captionLabel(this);
    m_codeBlock = captionLabel(this);
    m_caret = captionLabel(this);
    m_counts = captionLabel(this);
    m_lineEnding = captionLabel(this);
    m_encoding = captionLabel(this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->addWidget(m_spinner);
    layout->addWidget(m_saveSymbol);
    layout->addWidget(m_saveText);
    layout->addStretch();
    for (QLabel *label : {m_codeBlock, m_caret, m_counts, m_lineEnding, m_encoding})
        layout->addWidget(label);
    connect(&m_viewModel, &EditorViewModel::changed, this, &PaneStatusBar::refresh);
    refresh();
}

void PaneStatusBar::refresh()
{
    const bool saving = m_viewModel.isSaving();
    const bool unsaved = m_viewModel.hasUnsavedChanges();
    m_spinner->setVisible(saving);
    // While saving, the spinner replaces the save symbol.
    m_saveSymbol->setVisible(!saving);
    if (!saving) {
        m_saveSymbol->setText(unsaved ? QStringLiteral("●") : QStringLiteral("✓"));
        QPalette palette = m_saveSymbol->palette();
        // Unsaved changes show an orange dot; a saved note shows a check in the placeholder
        // colour, and the foreground role makes the label draw with this colour.
        palette.setColor(QPalette::WindowText,
                         unsaved ? QColor(255, 149, 0) : palette.color(QPalette::PlaceholderText));
        m_saveSymbol->setPalette(palette);
        m_saveSymbol->setForegroundRole(QPalette::WindowText);
    }
    m_saveText->setText(PaneStatusText::saveState(saving, unsaved));

    const EditorSelectionState &selection = m_viewModel.selection();
    const std::optional<QString> codeBlock = PaneStatusText::codeBlock(selection);
    m_codeBlock->setVisible(codeBlock.has_value());
    // With no code block the label is hidden and cleared.
    m_codeBlock->setText(codeBlock.value_or(QString()));
    m_caret->setText(PaneStatusText::caretPosition(selection));

    // The flag covers the first refresh: a note whose plain text is empty would equal the empty
    // cached text and never be counted without it.
    if (!m_counted || m_countedText != m_viewModel.lastPlainText()) {
        m_countedText = m_viewModel.lastPlainText();
        m_counted = true;
        m_characterCount = m_viewModel.characterCount();
        m_wordCount = m_viewModel.wordCount();
        m_lineEndingLabel = m_viewModel.lineEndingLabel();
    }
    // Selection stats receive the cached whole-note counts rather than asking the model on each
    // caret move.
    m_counts->setText(PaneStatusText::selectionStats(selection, m_characterCount, m_wordCount));
    m_lineEnding->setText(m_lineEndingLabel);
    // The encoding name, unlike the counts, is read from the model on every refresh.
    m_encoding->setText(m_viewModel.textEncodingName());
}

} // namespace mossleaf
