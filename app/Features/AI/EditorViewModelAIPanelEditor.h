#pragma once

#include "Features/AI/AIPanelEditor.h"

namespace mossleaf {

class EditorViewModel;

// The AI panel's view of its editor pane: reads what the page last reported and writes answers
// through the pane, so every change takes the pane's own road into storage.
class EditorViewModelAIPanelEditor : public AIPanelEditor
{
public:
    explicit EditorViewModelAIPanelEditor(EditorViewModel &editor);

    QString title() const override;
    QString selectedText() const override;
    std::optional<QString> codeBlockLanguage() const override;
    QString documentPlainText() const override;

    void applyCommand(const QString &name, const QVariantMap &args) override;
    QFuture<bool> snapshotBeforeAIApply() override;
    QFuture<bool> createNote(const QString &title, const QString &text) override;

private:
    EditorViewModel &m_editor;
};

} // namespace mossleaf
