#pragma once

#include "Features/Editor/Toolbar/ToolbarEditor.h"

#include <QPointer>

namespace mossleaf {

class EditorViewModel;

// The toolbar's view of a pane's editor state.
class EditorViewModelToolbarEditor : public ToolbarEditor
{
    Q_OBJECT

public:
    explicit EditorViewModelToolbarEditor(EditorViewModel &viewModel, QObject *parent = nullptr);

    void applyCommand(const QString &name,
                      const std::optional<QVariantMap> &args = std::nullopt) override;
    const EditorSelectionState &selection() const override;

private:
    // Commands to a pane that is gone go nowhere.
    QPointer<EditorViewModel> m_viewModel;
    // The pane announces every change of its state at once; only a new selection is passed on.
    EditorSelectionState m_selection;
};

} // namespace mossleaf
