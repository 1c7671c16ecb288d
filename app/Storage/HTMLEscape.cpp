#include "Storage/HTMLEscape.h"

namespace mossleaf {

QString HTMLEscape::escape(const QString &text)
{
    // Qt's escaping replaces exactly these four characters.
    return text.toHtmlEscaped();
}

} // namespace mossleaf
