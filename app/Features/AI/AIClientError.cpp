/*
 * Builds the AI client errors, each with a kind, an HTTP status and a user-facing message. The
 * header's operator== compares only kind and status, never the message.
 */
#include "Features/AI/AIClientError.h"

namespace mossleaf {

AIClientError::AIClientError(Kind kind, int status, QString message)
    : MossleafError(std::move(message)), m_kind(kind), m_status(status)
{
}

AIClientError AIClientError::serverError(int status)
{
    // The status is put into the message text, so a 503 shows as the number 503 in what the user
    // reads.
    return AIClientError(
        Kind::serverError, status,
        QStringLiteral("AI 서버에 일시적인 문제가 있습니다 (코드 %1).").arg(status));
}

AIClientError AIClientError::httpError(int status)
{
    return AIClientError(Kind::httpError, status,
                         QStringLiteral("요청이 실패했습니다 (코드 %1).").arg(status));
}

AIClientError AIClientError::invalidBaseURL()
{
    // Errors that have no HTTP response carry status 0.
    return AIClientError(Kind::invalidBaseURL, 0,
                         QStringLiteral("API Base URL이 올바르지 않습니다."));
}

AIClientError AIClientError::missingAPIKey()
{
    return AIClientError(
        Kind::missingAPIKey, 0,
        QStringLiteral("OpenAI API 키가 설정되어 있지 않습니다. 설정 > AI 탭에서 입력하세요."));
}

AIClientError AIClientError::invalidAPIKey()
{
    return AIClientError(
        Kind::invalidAPIKey, 0,
        QStringLiteral("API 키가 유효하지 않습니다. 설정에서 키를 다시 확인하세요."));
}

AIClientError AIClientError::billingRequired()
{
    return AIClientError(Kind::billingRequired, 0,
                         QStringLiteral("OpenAI 크레딧이 부족합니다. 결제(Billing) 정보를 확인하고 "
                                        "충전한 뒤 다시 시도하세요."));
}

AIClientError AIClientError::network()
{
    return AIClientError(Kind::network, 0, QStringLiteral("네트워크 응답을 확인할 수 없습니다."));
}

} // namespace mossleaf
