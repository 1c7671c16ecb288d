/*
 * Escapes text for XML by scanning for the first unit that needs work and, if there is none,
 * returning the input untouched. Otherwise it copies that plain prefix in one piece and walks the
 * rest unit by unit, where isPlain passes units straight through and the switch turns each other
 * unit into an entity, itself, or nothing.
 */
#include "Features/Export/XML.h"

namespace mossleaf {

namespace {

bool isPlain(char16_t unit)
{
    // Tab, line feed and carriage return also fail here, so they reach escape's switch, which
    // keeps them.
    if (unit < 0x20)
        return false;
    switch (unit) {
    case u'&':
    case u'<':
    case u'>':
    case u'"':
    case u'\'':
    case 0xFFFE:
    case 0xFFFF:
        return false;
    default:
        return !QChar::isSurrogate(unit);
    }
}

} // namespace

QString XML::escape(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    qsizetype first = 0;
    while (first < size && isPlain(units[first]))
        ++first;
    if (first == size)
        return text;

    QString escaped;
    // Leaves room for about one entity per eight units plus some slack; append grows the string
    // past this when needed.
    escaped.reserve(size + size / 8 + 16);
    escaped.append(QStringView(units, first));
    for (qsizetype i = first; i < size; ++i) {
        const char16_t unit = units[i];
        if (isPlain(unit)) {
            escaped.append(QChar(unit));
            continue;
        }
        switch (unit) {
        case u'&':
            escaped.append(QLatin1String("&amp;"));
            break;
        case u'<':
            escaped.append(QLatin1String("&lt;"));
            break;
        case u'>':
            escaped.append(QLatin1String("&gt;"));
            break;
        case u'"':
            escaped.append(QLatin1String("&quot;"));
            break;
        case u'\'':
            escaped.append(QLatin1String("&apos;"));
            break;
        case u'\t':
        case u'\n':
        case u'\r':
            escaped.append(QChar(unit));
            break;
        // Only a high surrogate directly followed by a low one is kept, as a pair, with i stepping
        // over the low half; any other control, U+FFFE, U+FFFF or lone surrogate appends nothing.
        default:
            if (QChar::isHighSurrogate(unit) && i + 1 < size &&
                QChar::isLowSurrogate(units[i + 1])) {
                escaped.append(QChar(unit));
                escaped.append(QChar(units[++i]));
            }
            break;
        }
    }
    return escaped;
}

} // namespace mossleaf
