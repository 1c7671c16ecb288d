/*
 * Builds the providers' errors with a Korean user-facing message chosen by kind. A corrupted error
 * names the note's id in its message; a not-found error has a fixed message and an empty id.
 */
#include "Features/Sync/SyncProviderError.h"

namespace mossleaf {

namespace {

QString messageFor(SyncProviderError::Kind kind, const QString &id)
{
    if (kind == SyncProviderError::Kind::corrupted)
        return QStringLiteral("원격 노트(") + id +
               QStringLiteral(")의 데이터가 손상되어 읽을 수 없습니다.");
    return QStringLiteral("원격에 해당 노트가 없습니다.");
}

} // namespace

// The base is initialised before the members, so the message reads id before it is moved into
// m_id.
SyncProviderError::SyncProviderError(Kind kind, QString id)
    : MossleafError(messageFor(kind, id)), m_kind(kind), m_id(std::move(id))
{
}

SyncProviderError SyncProviderError::corrupted(const QString &id)
{
    return SyncProviderError(Kind::corrupted, id);
}

SyncProviderError SyncProviderError::notFound()
{
    return SyncProviderError(Kind::notFound, QString());
}

} // namespace mossleaf
