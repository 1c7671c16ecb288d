#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// A record's JSON form that cannot be read: a required key is missing, a value has the wrong
// type, or a value names nothing the record knows.
class DecodingError : public MossleafError
{
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

    DecodingError(Kind kind, QString key);

    Kind kind() const { return m_kind; }
    const QString &key() const { return m_key; }

private:
    Kind m_kind;
    QString m_key;
};

} // namespace mossleaf
