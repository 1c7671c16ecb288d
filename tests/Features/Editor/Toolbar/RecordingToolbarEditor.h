/*
 * Test double for ToolbarEditor: applyCommand appends each name and argument pair to commands in
 * call order, and setSelection stores a state that selection() then returns.
 */
#pragma once

#include "Features/Editor/Toolbar/ToolbarEditor.h"

#include <QList>

namespace mossleaf {

// Records every command the toolbar sends and reports whatever selection the test sets.
class RecordingToolbarEditor : public ToolbarEditor
{
    Q_OBJECT

public:
    struct Command
    {
        QString name;
        std::optional<QVariantMap> args;

        bool operator==(const Command &) const = default;
    };

    void applyCommand(const QString &name, const std::optional<QVariantMap> &args) override
    {
        commands.append({name, args});
    }
    const EditorSelectionState &selection() const override { return state; }

    void setSelection(const EditorSelectionState &selection)
    {
        state = selection;
        // Emitted after the store so that handlers reading selection() get the new state.
        Q_EMIT selectionChanged();
    }

    QList<Command> commands;
    EditorSelectionState state;
};

} // namespace mossleaf
