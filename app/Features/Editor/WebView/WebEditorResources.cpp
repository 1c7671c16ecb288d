#include "Features/Editor/WebView/WebEditorResources.h"

#include <QFileInfo>

namespace mossleaf {

std::optional<QString> WebEditorResources::resourceRoot()
{
    // The page folder is the only thing the resources hold for the editor, so the root counts
    // as present exactly when that folder was built in.
    if (!QFileInfo(QStringLiteral(":/WebEditor")).isDir())
        return std::nullopt;
    return QStringLiteral(":");
}

std::optional<QString> WebEditorResources::directoryPath()
{
    const std::optional<QString> root = resourceRoot();
    if (!root)
        return std::nullopt;
    return *root + QStringLiteral("/WebEditor");
}

std::optional<QUrl> WebEditorResources::indexUrl()
{
    if (!directoryPath())
        return std::nullopt;
    return QUrl(QStringLiteral("qrc:/WebEditor/index.html"));
}

} // namespace mossleaf
