/*
 * Formats a file-system failure as a phrase for its kind, then the path in parentheses, then the
 * system's reason after a colon when one is given.
 */
#include "Storage/FileSystemError.h"

namespace mossleaf {

namespace {

QString describe(FileSystemError::Kind kind, const QString &path, const QString &reason)
{
    const QString what = kind == FileSystemError::Kind::createDirectoryFailed
                             ? QStringLiteral("폴더를 만들 수 없습니다 (")
                             : QStringLiteral("파일을 저장할 수 없습니다 (");
    // For example, createDirectoryFailed with path "/a/b" and an empty reason ends in "(/a/b)"
    // with no colon; AttachmentStorage passes an empty reason when mkpath fails.
    return what + path + QStringLiteral(")") +
           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

} // namespace

FileSystemError::FileSystemError(Kind kind, QString path, QString reason)
    : MossleafError(describe(kind, path, reason)), m_kind(kind), m_path(std::move(path)),
      m_reason(std::move(reason))
{
}

} // namespace mossleaf
