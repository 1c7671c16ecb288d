#pragma once

#include <QString>
#include <optional>

namespace mossleaf {

// Attachments come from synced notes, so they are outside input: the desktop must never be
// handed a file it would run instead of show.
class AttachmentOpenPolicy
{
public:
    AttachmentOpenPolicy() = delete;

    // The Korean message to show instead of opening the file, or nothing when the file may be
    // handed to its default application.
    static std::optional<QString> refusal(const QString &filePath);

    // Clears every execute bit of a stored attachment.
    static void removeExecutePermissions(const QString &filePath);
};

} // namespace mossleaf
