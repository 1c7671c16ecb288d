#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

struct sqlite3_stmt;

namespace mossleaf {

// The current result row handed to a query's row mapper; valid only during that call.
// Columns count from 0 in SELECT order; every reader yields absent for NULL, and values of
// another storage class are converted by SQLite's own rules.
class StatementRow
{
public:
    explicit StatementRow(sqlite3_stmt *statement) : m_statement(statement) {}

    // Decoded as UTF-8 over the column's whole length, so a NUL character inside stays.
    std::optional<QString> text(int column) const;
    std::optional<qint64> int64(int column) const;
    std::optional<qint64> integer(int column) const { return int64(column); }
    std::optional<double> real(int column) const;
    // Any non-zero integer is true.
    std::optional<bool> boolean(int column) const;
    // A zero-length BLOB reads as empty bytes, not absent.
    std::optional<QByteArray> blob(int column) const;
    std::optional<Date> date(int column) const;

    // An identifier column: absent for NULL and for text that is no identifier.
    std::optional<QUuid> uuid(int column) const;
    // An identifier the row cannot do without: NULL or malformed text means the stored row is
    // damaged, which fails the whole read with AppError documentCorrupted.
    QUuid requiredUuid(int column) const;

private:
    bool isNull(int column) const;

    sqlite3_stmt *m_statement;
};

} // namespace mossleaf
