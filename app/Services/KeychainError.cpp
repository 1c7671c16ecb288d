/*
 * Builds the two KeychainError kinds with their fixed messages. Only the private constructor sets
 * kind and status, so callers must use the two factories.
 */
#include "Services/KeychainError.h"

namespace mossleaf {

KeychainError::KeychainError(Kind kind, int status, const QString &message)
    : MossleafError(message), m_kind(kind), m_status(status)
{
}

KeychainError KeychainError::unexpectedStatus(int status,
                                              const std::optional<QString> &systemMessage)
{
    // A missing or empty system text falls back to a fixed reason; the status number is always
    // written into the message.
    const QString reason = systemMessage && !systemMessage->isEmpty()
                               ? *systemMessage
                               : QStringLiteral("알 수 없는 오류");
    return KeychainError(Kind::unexpectedStatus, status,
                         QStringLiteral("Keychain 접근에 실패했습니다 (") +
                             QString::number(status) + QStringLiteral("): ") + reason);
}

KeychainError KeychainError::dataCorrupted()
{
    // Status 0 only fills the field here; it is not a code from the Secret Service.
    return KeychainError(Kind::dataCorrupted, 0,
                         QStringLiteral("Keychain에 저장된 데이터를 읽을 수 없습니다."));
}

} // namespace mossleaf
