#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// A folder that cannot be created or a file that cannot be written, with the system's reason.
class FileSystemError : public MossleafError
{
public:
    enum class Kind { createDirectoryFailed, writeFailed };

    FileSystemError(Kind kind, QString path, QString reason);

    Kind kind() const { return m_kind; }
    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }

private:
    Kind m_kind;
    QString m_path;
    QString m_reason;
};

} // namespace mossleaf
