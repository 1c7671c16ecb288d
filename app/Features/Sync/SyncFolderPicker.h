#pragma once

#include <QString>
#include <optional>

namespace mossleaf {

// The modal folder panel, shown by a view; nullopt when the user cancels.
class SyncFolderPicker
{
public:
    virtual ~SyncFolderPicker() = default;

    virtual std::optional<QString> pickFolder(const QString &message, const QString &prompt) = 0;
};

} // namespace mossleaf
