#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace mossleaf {

// What the AI panel needs of its editor pane: the texts to send and the ways to write an answer
// back. The pane's state implements it; tests record what the panel asks.
class AIPanelEditor
{
public:
    virtual ~AIPanelEditor() = default;

    virtual QString title() const = 0;
    virtual QString selectedText() const = 0;
    // The language of the code block the selection is in, if any.
    virtual std::optional<QString> codeBlockLanguage() const = 0;
    // The plain text of the document the editor last reported; empty without one.
    virtual QString documentPlainText() const = 0;

    virtual void applyCommand(const QString &name, const QVariantMap &args) = 0;
    // Stores pending edits and a revision of what the user sees, taken before an AI change; true
    // once the revision is stored.
    virtual QFuture<bool> snapshotBeforeAIApply() = 0;
    // True once the new note is stored.
    virtual QFuture<bool> createNote(const QString &title, const QString &text) = 0;
};

} // namespace mossleaf
