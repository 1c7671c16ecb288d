#pragma once

#include <QString>

namespace mossleaf {

// The MIME type the save dialog offers for an export format: the type named by the format's
// identifier when the system knows it, else the type of its file extension, else
// "application/octet-stream".
QString exportContentType(const QString &identifier, const QString &extension);

} // namespace mossleaf
