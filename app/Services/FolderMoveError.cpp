/*
 * Error with a fixed message, raised when a folder move would form a cycle.
 */
#include "Services/FolderMoveError.h"

namespace mossleaf {

FolderMoveError::FolderMoveError()
    : MossleafError(QStringLiteral("폴더를 자기 자신이나 그 하위 폴더 안으로 옮길 수 없습니다."))
{
}

} // namespace mossleaf
