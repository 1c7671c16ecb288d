/*
 * Builds parameters for identifiers and optional values. An identifier is bound as its UuidText
 * form, and an empty optional becomes NULL instead of a value.
 */
#include "Storage/DatabaseValue.h"

#include "Foundation/UuidText.h"

namespace mossleaf {

DatabaseValue DatabaseValue::uuid(const QUuid &value)
{
    return text(UuidText::toText(value));
}

DatabaseValue DatabaseValue::uuid(const std::optional<QUuid> &value)
{
    // Calls the non-optional overload, so a present identifier is encoded exactly as a plain one.
    return value ? uuid(*value) : null();
}

DatabaseValue DatabaseValue::date(const std::optional<Date> &value)
{
    return value ? date(*value) : null();
}

DatabaseValue DatabaseValue::optionalText(const std::optional<QString> &value)
{
    return value ? text(*value) : null();
}

} // namespace mossleaf
