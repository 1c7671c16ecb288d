#include "Foundation/UuidText.h"

namespace mossleaf {

QString UuidText::toText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> UuidText::fromText(QStringView text)
{
    // QUuid also takes braced text and answers the nil identifier for garbage, so check the
    // shape first and let only the nil text itself through as nil.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return uuid;
}

} // namespace mossleaf
