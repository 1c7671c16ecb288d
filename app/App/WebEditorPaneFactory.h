#pragma once

#include "App/EditorPaneFactory.h"

namespace mossleaf {

// The pane as its editor page alone: the page's web view filling the pane, loading the note the
// arguments name.
class WebEditorPaneFactory : public EditorPaneFactory
{
public:
    QWidget *makePane(EditorViewModel &viewModel, QWidget *parent) override;
    void configure(QWidget *pane, const EditorPaneArguments &arguments) override;
};

} // namespace mossleaf
