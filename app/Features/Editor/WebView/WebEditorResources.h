#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace mossleaf {

// Where the editor page lies among the resources built into the program. Each location is
// absent only when the program carries no editor resources at all.
class WebEditorResources
{
public:
    WebEditorResources() = delete;

    // The resource folder that holds the page folder.
    static std::optional<QString> resourceRoot();
    // The page folder "WebEditor", with "index.html", the bundled script and "editor.css".
    static std::optional<QString> directoryPath();
    // The page as the web view loads it.
    static std::optional<QUrl> indexUrl();
};

} // namespace mossleaf
