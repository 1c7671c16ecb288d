#pragma once

#include "Features/Editor/Pane/Views/EditorPaneArguments.h"

#include <QWidget>

namespace mossleaf {

class EditorViewModel;

// Makes the view of one editor pane, once per pane for the window's life, and passes it its
// changing arguments.
class EditorPaneFactory
{
public:
    virtual ~EditorPaneFactory() = default;
    virtual QWidget *makePane(EditorViewModel &viewModel, QWidget *parent) = 0;
    virtual void configure(QWidget *pane, const EditorPaneArguments &arguments) = 0;
};

} // namespace mossleaf
