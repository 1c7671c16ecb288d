/*
 * Builds the user-facing message for each attachment storage failure kind once, in the
 * constructor, and keeps the kind so that errors can be compared and tested.
 */
#include "Storage/AttachmentStorageError.h"

namespace mossleaf {

namespace {

QString describe(AttachmentStorageError::Kind kind)
{
    switch (kind) {
    case AttachmentStorageError::Kind::invalidBase64:
        return QStringLiteral("첨부파일 데이터를 읽을 수 없습니다.");
    case AttachmentStorageError::Kind::notFound:
        return QStringLiteral(
            "첨부파일을 찾을 수 없습니다. 원본이 이동되거나 삭제되었을 수 있습니다.");
    }
    // Reached only by a value outside the enumeration, since every Kind returns above.
    Q_UNREACHABLE();
}

} // namespace

AttachmentStorageError::AttachmentStorageError(Kind kind)
    : MossleafError(describe(kind)), m_kind(kind)
{
}

} // namespace mossleaf
