#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// What the AI service answered instead of an answer, or why no request was made.
class AIClientError : public MossleafError
{
public:
    enum class Kind {
        serverError,
        httpError,
        invalidBaseURL,
        missingAPIKey,
        invalidAPIKey,
        billingRequired,
        network,
    };

    static AIClientError serverError(int status);
    static AIClientError httpError(int status);
    static AIClientError invalidBaseURL();
    static AIClientError missingAPIKey();
    static AIClientError invalidAPIKey();
    static AIClientError billingRequired();
    static AIClientError network();

    Kind kind() const { return m_kind; }
    // The HTTP status of serverError and httpError, otherwise 0.
    int status() const { return m_status; }

    bool operator==(const AIClientError &other) const
    {
        return m_kind == other.m_kind && m_status == other.m_status;
    }

private:
    AIClientError(Kind kind, int status, QString message);

    Kind m_kind;
    int m_status;
};

} // namespace mossleaf
