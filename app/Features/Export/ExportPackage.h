#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace mossleaf {

// A directory package (RTFD): each file's path inside the package, with "/" between folders,
// and its bytes.
struct ExportPackage
{
    QMap<QString, QByteArray> files;

    bool operator==(const ExportPackage &) const = default;
};

} // namespace mossleaf
