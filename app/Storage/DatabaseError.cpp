/*
 * Composes a database failure's message from a fixed prefix per kind followed by the database's
 * own text. The bare text is kept apart, so errors compare by kind and text without the prefix.
 */
#include "Storage/DatabaseError.h"

namespace mossleaf {

namespace {

QString prefix(DatabaseError::Kind kind)
{
    switch (kind) {
    case DatabaseError::Kind::openFailed:
        return QStringLiteral("데이터베이스를 열 수 없습니다: ");
    case DatabaseError::Kind::prepareFailed:
        return QStringLiteral("쿼리를 준비할 수 없습니다: ");
    case DatabaseError::Kind::stepFailed:
        return QStringLiteral("쿼리 실행에 실패했습니다: ");
    case DatabaseError::Kind::bindFailed:
        return QStringLiteral("파라미터 바인딩에 실패했습니다: ");
    }
    Q_UNREACHABLE();
}

} // namespace

// The base class is initialised first, so the message is built from text before text is moved into
// m_text.
DatabaseError::DatabaseError(Kind kind, QString text)
    : MossleafError(prefix(kind) + text), m_kind(kind), m_text(std::move(text))
{
}

} // namespace mossleaf
