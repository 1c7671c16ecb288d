/*
 * Reads typed values out of the current row of a prepared SQLite statement. Each reader first
 * checks the column's storage class for NULL and returns nullopt. Only then does it ask SQLite for
 * the value. boolean, date and the identifier readers are built on int64, real and text, so they
 * share that NULL handling.
 */
#include "Storage/StatementRow.h"

#include "Foundation/UuidText.h"
#include "Storage/AppError.h"

#include <sqlite3.h>

namespace mossleaf {

bool StatementRow::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::optional<QString> StatementRow::text(int column) const
{
    if (isNull(column))
        return std::nullopt;
    // The text pointer is fetched before the byte count, so the count is that of the UTF-8 form
    // SQLite has just produced; a null pointer here reads as absent.
    const auto *characters =
        reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!characters)
        return std::nullopt;
    return QString::fromUtf8(characters, sqlite3_column_bytes(m_statement, column));
}

std::optional<qint64> StatementRow::int64(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_int64(m_statement, column);
}

std::optional<double> StatementRow::real(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return sqlite3_column_double(m_statement, column);
}

std::optional<bool> StatementRow::boolean(int column) const
{
    const std::optional<qint64> value = int64(column);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

std::optional<QByteArray> StatementRow::blob(int column) const
{
    if (isNull(column))
        return std::nullopt;
    // As in text, the count is taken after the blob pointer; a null pointer for a column that is
    // not NULL yields empty bytes.
    const void *bytes = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    if (!bytes)
        return QByteArray();
    return QByteArray(static_cast<const char *>(bytes), size);
}

std::optional<Date> StatementRow::date(int column) const
{
    const std::optional<double> seconds = real(column);
    if (!seconds)
        return std::nullopt;
    return Date(*seconds);
}

std::optional<QUuid> StatementRow::uuid(int column) const
{
    const std::optional<QString> value = text(column);
    if (!value)
        return std::nullopt;
    return UuidText::fromText(*value);
}

QUuid StatementRow::requiredUuid(int column) const
{
    const std::optional<QUuid> value = uuid(column);
    if (!value)
        throw AppError::documentCorrupted();
    return *value;
}

} // namespace mossleaf
