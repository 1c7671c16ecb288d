#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace mossleaf {

// Asks the user for an SVG file to read or to write; nothing when the dialog is cancelled.
class SVGFileDialogs
{
public:
    virtual ~SVGFileDialogs() = default;
    virtual std::optional<QString> openPath(QWidget *parent) = 0;
    virtual std::optional<QString> savePath(QWidget *parent) = 0;
};

} // namespace mossleaf
