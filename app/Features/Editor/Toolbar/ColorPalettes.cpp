/*
 * Holds the two fixed swatch lists, one for text colours and one for highlight colours. Each list
 * is built once on first call as a function-local static and handed out by reference, so a caller
 * such as ColorSplitKindInfo may keep that reference for the rest of the process.
 */
#include "Features/Editor/Toolbar/ColorPalettes.h"

namespace mossleaf {

const QList<NamedColor> &ColorPalettes::text()
{
    // Twelve entries, which fill two full rows of the popover's six-column grid.
    static const QList<NamedColor> palette{
        {QStringLiteral("검정"), QStringLiteral("#000000")},
        {QStringLiteral("진한 회색"), QStringLiteral("#4B5563")},
        {QStringLiteral("빨강"), QStringLiteral("#DC2626")},
        {QStringLiteral("주황"), QStringLiteral("#EA580C")},
        {QStringLiteral("황토"), QStringLiteral("#CA8A04")},
        {QStringLiteral("초록"), QStringLiteral("#16A34A")},
        {QStringLiteral("청록"), QStringLiteral("#0D9488")},
        {QStringLiteral("파랑"), QStringLiteral("#2563EB")},
        {QStringLiteral("남색"), QStringLiteral("#4338CA")},
        {QStringLiteral("보라"), QStringLiteral("#9333EA")},
        {QStringLiteral("분홍"), QStringLiteral("#DB2777")},
        {QStringLiteral("갈색"), QStringLiteral("#92400E")},
    };
    return palette;
}

const QList<NamedColor> &ColorPalettes::highlight()
{
    // Ten entries, which fill one full row of six and four places of the next row in the popover's
    // grid.
    static const QList<NamedColor> palette{
        {QStringLiteral("노랑"), QStringLiteral("#FFF59D")},
        {QStringLiteral("연두"), QStringLiteral("#D9F99D")},
        {QStringLiteral("초록"), QStringLiteral("#BBF7D0")},
        {QStringLiteral("하늘"), QStringLiteral("#BAE6FD")},
        {QStringLiteral("파랑"), QStringLiteral("#BFDBFE")},
        {QStringLiteral("보라"), QStringLiteral("#DDD6FE")},
        {QStringLiteral("분홍"), QStringLiteral("#FBCFE8")},
        {QStringLiteral("빨강"), QStringLiteral("#FECACA")},
        {QStringLiteral("주황"), QStringLiteral("#FED7AA")},
        {QStringLiteral("회색"), QStringLiteral("#E5E7EB")},
    };
    return palette;
}

} // namespace mossleaf
