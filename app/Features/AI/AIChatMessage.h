/*
 * Holds one chat message as a role and its text; equality compares both fields, role and content.
 */
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// One message of a chat request.
struct AIChatMessage
{
    enum class Role { system, user, assistant };

    Role role = Role::user;
    QString content;

    // The defaulted comparison checks role and content, in that order.
    bool operator==(const AIChatMessage &) const = default;
};

QString toString(AIChatMessage::Role value);
std::optional<AIChatMessage::Role> aiChatRoleFromString(QStringView text);

} // namespace mossleaf
