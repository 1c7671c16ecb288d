#pragma once

#include "Foundation/MossleafError.h"

#include <optional>

namespace mossleaf {

// A failed Secret Service call, or stored data that cannot be read back.
class KeychainError : public MossleafError
{
public:
    enum class Kind { unexpectedStatus, dataCorrupted };

    // status is the error code the Secret Service reported; systemMessage its own text, when
    // it gave one.
    static KeychainError unexpectedStatus(int status, const std::optional<QString> &systemMessage);
    static KeychainError dataCorrupted();

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }

private:
    KeychainError(Kind kind, int status, const QString &message);

    Kind m_kind;
    int m_status;
};

} // namespace mossleaf
