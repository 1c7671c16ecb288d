#pragma once

#include <QString>
#include <functional>

namespace mossleaf {

// Files the editor page attaches to notes: base directory / sanitised attachment id / sanitised
// file name. Keeps nothing between calls and runs on the caller's thread.
class AttachmentStorage
{
public:
    // Gives the base directory as an absolute path; asked anew by every operation. May throw.
    using BaseDirectoryProvider = std::function<QString()>;

    explicit AttachmentStorage(BaseDirectoryProvider baseDirectoryProvider);

    // Decodes the Base64 text (strict: padded, no white space) and writes the bytes atomically,
    // replacing a file of the same name whole. Returns the file's absolute path. Throws
    // AttachmentStorageError invalidBase64 before touching anything, the provider's error, or
    // FileSystemError.
    QString save(const QString &attachmentId, const QString &fileName,
                 const QString &base64Data) const;
    // The absolute path of a stored file. Throws AttachmentStorageError notFound or the
    // provider's error.
    QString url(const QString &attachmentId, const QString &fileName) const;

private:
    QString attachmentDirectory(const QString &attachmentId) const;

    BaseDirectoryProvider m_baseDirectoryProvider;
};

} // namespace mossleaf
