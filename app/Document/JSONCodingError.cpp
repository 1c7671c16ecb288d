/*
 * Creates the two kinds of coding error, each pairing a fixed user-facing message for its kind
 * with the caller's detail. JSONReader uses dataCorrupted, and DocumentTreeWriter uses
 * invalidValue.
 */
#include "Document/JSONCodingError.h"

namespace mossleaf {

JSONCodingError JSONCodingError::dataCorrupted(const QString &detail)
{
    return JSONCodingError(Kind::dataCorrupted, QStringLiteral("문서 데이터를 읽을 수 없습니다."),
                           detail);
}

JSONCodingError JSONCodingError::invalidValue(const QString &detail)
{
    return JSONCodingError(Kind::invalidValue, QStringLiteral("문서를 JSON으로 쓸 수 없습니다."),
                           detail);
}

JSONCodingError::JSONCodingError(Kind kind, const QString &message, QString detail)
    : MossleafError(message), m_kind(kind), m_detail(std::move(detail))
{
}

} // namespace mossleaf
