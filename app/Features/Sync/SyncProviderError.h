#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// The sync providers' own failures.
class SyncProviderError : public MossleafError
{
public:
    enum class Kind { corrupted, notFound };

    // The package or payload of that note cannot be read whole.
    static SyncProviderError corrupted(const QString &id);
    // The provider holds no copy.
    static SyncProviderError notFound();

    Kind kind() const { return m_kind; }
    const QString &id() const { return m_id; }

private:
    SyncProviderError(Kind kind, QString id);

    Kind m_kind;
    QString m_id;
};

} // namespace mossleaf
