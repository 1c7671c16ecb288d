/*
 * Error with a fixed message, raised when a guarded restore write finds the note changed.
 */
#include "Services/RestoreConflictError.h"

namespace mossleaf {

RestoreConflictError::RestoreConflictError()
    : MossleafError(QStringLiteral("복원하는 동안 노트가 다른 곳에서 변경되었습니다. 최신 내용을 "
                                   "확인한 뒤 다시 복원해 주세요."))
{
}

} // namespace mossleaf
