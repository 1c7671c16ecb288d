/*
 * Converts chat roles to and from their raw strings through a single table, so both directions
 * share the same spelling.
 */
#include "Features/AI/AIChatMessage.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// The three spellings are the ones the role is stored or sent as.
constexpr RawStringTable<AIChatMessage::Role, 3> table({{
    {AIChatMessage::Role::system, u"system"},
    {AIChatMessage::Role::user, u"user"},
    {AIChatMessage::Role::assistant, u"assistant"},
}});

} // namespace

QString toString(AIChatMessage::Role value)
{
    return table.toString(value);
}

std::optional<AIChatMessage::Role> aiChatRoleFromString(QStringView text)
{
    return table.fromString(text);
}

} // namespace mossleaf
