#pragma once

#include "Features/Editor/Pane/Views/SVGFileDialogs.h"

namespace mossleaf {

// The desktop's file dialogs, limited to SVG images.
class SystemSVGFileDialogs : public SVGFileDialogs
{
public:
    std::optional<QString> openPath(QWidget *parent) override;
    std::optional<QString> savePath(QWidget *parent) override;
};

} // namespace mossleaf
