#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// A failed open, prepare, step or bind, carrying the database's own message.
class DatabaseError : public MossleafError
{
public:
    enum class Kind { openFailed, prepareFailed, stepFailed, bindFailed };

    DatabaseError(Kind kind, QString text);

    static DatabaseError openFailed(QString text) { return {Kind::openFailed, std::move(text)}; }
    static DatabaseError prepareFailed(QString text)
    {
        return {Kind::prepareFailed, std::move(text)};
    }
    static DatabaseError stepFailed(QString text) { return {Kind::stepFailed, std::move(text)}; }
    static DatabaseError bindFailed(QString text) { return {Kind::bindFailed, std::move(text)}; }

    Kind kind() const { return m_kind; }
    // The database's message (or fixed word) without the user-facing prefix.
    const QString &text() const { return m_text; }

    bool operator==(const DatabaseError &other) const
    {
        return m_kind == other.m_kind && m_text == other.m_text;
    }

private:
    Kind m_kind;
    QString m_text;
};

} // namespace mossleaf
