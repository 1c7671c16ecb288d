/*
 * Adapts an EditorViewModel to the AIPanelEditor interface by forwarding each call. Reads come
 * from the pane's title, its current selection and its last reported document. Writes and the two
 * asynchronous operations return the pane's own futures unchanged.
 */
#include "Features/AI/EditorViewModelAIPanelEditor.h"

#include "Features/Editor/State/EditorViewModel.h"

namespace mossleaf {

EditorViewModelAIPanelEditor::EditorViewModelAIPanelEditor(EditorViewModel &editor)
    : m_editor(editor)
{
}

QString EditorViewModelAIPanelEditor::title() const
{
    return m_editor.title();
}

QString EditorViewModelAIPanelEditor::selectedText() const
{
    return m_editor.selection().selectedText;
}

std::optional<QString> EditorViewModelAIPanelEditor::codeBlockLanguage() const
{
    return m_editor.selection().codeBlockLanguage;
}

// Before the page has reported any document, the result is empty, so a full-document scope gives
// send() no context.
QString EditorViewModelAIPanelEditor::documentPlainText() const
{
    // The text the page reported with its document, so a large note is not walked per read.
    return m_editor.lastDocument() ? m_editor.lastPlainText() : QString();
}

void EditorViewModelAIPanelEditor::applyCommand(const QString &name, const QVariantMap &args)
{
    m_editor.applyCommand(name, args);
}

QFuture<bool> EditorViewModelAIPanelEditor::snapshotBeforeAIApply()
{
    return m_editor.snapshotBeforeAIApply();
}

QFuture<bool> EditorViewModelAIPanelEditor::createNote(const QString &title, const QString &text)
{
    return m_editor.createNote(title, text);
}

} // namespace mossleaf
