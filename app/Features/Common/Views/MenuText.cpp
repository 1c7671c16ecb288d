/*
 * Doubles every ampersand, so menus and buttons show user text exactly as typed.
 */
#include "Features/Common/Views/MenuText.h"

namespace mossleaf {

QString MenuText::verbatim(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace mossleaf
