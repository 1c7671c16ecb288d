/*
 * Builds a decoding failure's user-facing message from its kind and the offending key. Both are
 * kept apart for callers that branch on them.
 */
#include "Storage/DecodingError.h"

namespace mossleaf {

namespace {

QString describe(DecodingError::Kind kind, const QString &key)
{
    switch (kind) {
    case DecodingError::Kind::keyNotFound:
        return QStringLiteral("필수 항목이 없습니다: ") + key;
    case DecodingError::Kind::typeMismatch:
        return QStringLiteral("항목의 형식이 올바르지 않습니다: ") + key;
    case DecodingError::Kind::dataCorrupted:
        return QStringLiteral("데이터가 손상되었습니다: ") + key;
    }
    Q_UNREACHABLE();
}

} // namespace

// The base class is initialised first, so describe reads key before key is moved into m_key.
DecodingError::DecodingError(Kind kind, QString key)
    : MossleafError(describe(kind, key)), m_kind(kind), m_key(std::move(key))
{
}

} // namespace mossleaf
