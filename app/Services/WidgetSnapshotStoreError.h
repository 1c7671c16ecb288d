#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// The snapshot file could not be written; the file that was there before stays as it was.
class WidgetSnapshotStoreError : public MossleafError
{
public:
    enum class Kind { folderUnavailable, encodingFailed, fileNotWritten };

    // path is empty when the data location itself is unknown.
    static WidgetSnapshotStoreError folderUnavailable(const QString &path);
    static WidgetSnapshotStoreError encodingFailed();
    static WidgetSnapshotStoreError fileNotWritten(const QString &path, const QString &reason);

    Kind kind() const { return m_kind; }

private:
    WidgetSnapshotStoreError(Kind kind, const QString &message);

    Kind m_kind;
};

} // namespace mossleaf
