/*
 * Gives the PDF page-rendering failure its fixed user-facing message.
 */
#include "Features/Export/PDFExportError.h"

namespace mossleaf {

PDFExportError::PDFExportError()
    : MossleafError(QStringLiteral("PDF를 만들기 위한 페이지를 렌더링하지 못했습니다."))
{
}

} // namespace mossleaf
