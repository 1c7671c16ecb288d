#pragma once

#include "Features/Export/ExportFormat.h"

#include <QString>

namespace mossleaf {

// The MIME type the save dialog offers for an export format: the type named by the format's
// identifier when the system knows it, else the type of its file extension, else
// "application/octet-stream".
QString exportContentType(const QString &identifier, const QString &extension);
// The same for the format's own identifier and extension.
QString exportContentType(ExportFormat format);

} // namespace mossleaf
