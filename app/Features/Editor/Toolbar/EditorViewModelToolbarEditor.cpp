/*
 * Adapts an EditorViewModel to the ToolbarEditor interface. Commands are forwarded to the view
 * model, and its broad changed signal is narrowed to selectionChanged, emitted only when the
 * selection differs from the cached copy.
 */
#include "Features/Editor/Toolbar/EditorViewModelToolbarEditor.h"

#include "Features/Editor/State/EditorViewModel.h"

namespace mossleaf {

EditorViewModelToolbarEditor::EditorViewModelToolbarEditor(EditorViewModel &viewModel,
                                                           QObject *parent)
    : ToolbarEditor(parent), m_viewModel(&viewModel), m_selection(viewModel.selection())
{
    connect(&viewModel, &EditorViewModel::changed, this, [this] {
        if (m_viewModel->selection() == m_selection)
            return;
        // The cache is updated before the emit, so a receiver that reads selection() during the
        // signal sees the new state.
        m_selection = m_viewModel->selection();
        Q_EMIT selectionChanged();
    });
}

void EditorViewModelToolbarEditor::applyCommand(const QString &name,
                                                const std::optional<QVariantMap> &args)
{
    if (m_viewModel)
        m_viewModel->applyCommand(name, args);
}

const EditorSelectionState &EditorViewModelToolbarEditor::selection() const
{
    return m_selection;
}

} // namespace mossleaf
