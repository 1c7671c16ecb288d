#pragma once

#include "Features/Export/ExportPackage.h"

#include <QByteArray>

#include <variant>

namespace mossleaf {

// What one export produced: the file's bytes, or a directory package for RTFD.
using ExportOutput = std::variant<QByteArray, ExportPackage>;

} // namespace mossleaf
