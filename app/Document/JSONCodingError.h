#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// Failure to read or write the document JSON or a bridge payload. message() is the Korean text
// for the user; detail() says in English what was wrong, for logs and tests.
class JSONCodingError : public MossleafError
{
public:
    enum class Kind {
        dataCorrupted,
        invalidValue,
    };

    static JSONCodingError dataCorrupted(const QString &detail);
    static JSONCodingError invalidValue(const QString &detail);

    Kind kind() const { return m_kind; }
    const QString &detail() const { return m_detail; }

private:
    JSONCodingError(Kind kind, const QString &message, QString detail);

    Kind m_kind;
    QString m_detail;
};

} // namespace mossleaf
