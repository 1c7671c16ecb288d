#pragma once

#include "Storage/DatabaseValue.h"
#include "Storage/StatementRow.h"

#include <QList>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

namespace mossleaf {

// Owns the one SQLite connection of the process. Every public operation holds one mutex for its
// whole run, so the statements of two callers never interleave and a transaction's statements
// run between its BEGIN and COMMIT with nothing in between. Row mappers run under that lock and
// must not call back into the manager. Failures are thrown as DatabaseError (or whatever a row
// mapper throws) and change nothing.
class DatabaseManager
{
public:
    struct Statement
    {
        QString sql;
        QList<DatabaseValue> params;
    };

    // Opens (creating when missing) the file read-write in serialized mode and turns on
    // foreign keys and WAL. The folder must exist. Throws DatabaseError openFailed.
    explicit DatabaseManager(const QString &databasePath);
    ~DatabaseManager();

    DatabaseManager(const DatabaseManager &) = delete;
    DatabaseManager &operator=(const DatabaseManager &) = delete;

    const QString &databasePath() const { return m_databasePath; }
    QString lastErrorMessage() const;

    // Runs the first statement of the text once (a statement yielding rows stops after its
    // first row) and returns the number of rows SQLite reports as changed right after it.
    qint64 execute(const QString &sql, const QList<DatabaseValue> &params = {});

    // One mapped value per result row, in the order SQLite yields them. A mapper that throws
    // ends the query and its error is passed on; no partial list is returned.
    template <typename Mapper>
    auto query(const QString &sql, const QList<DatabaseValue> &params, Mapper &&map)
        -> QList<std::invoke_result_t<Mapper &, const StatementRow &>>
    {
        QList<std::invoke_result_t<Mapper &, const StatementRow &>> rows;
        forEachRow(sql, params, [&](const StatementRow &row) { rows.append(map(row)); });
        return rows;
    }

    template <typename Mapper>
    auto query(const QString &sql, Mapper &&map)
        -> QList<std::invoke_result_t<Mapper &, const StatementRow &>>
    {
        return query(sql, {}, std::forward<Mapper>(map));
    }

    // The first mapped row, or nullopt when the query yields none.
    template <typename Mapper>
    auto queryFirst(const QString &sql, const QList<DatabaseValue> &params, Mapper &&map)
        -> std::optional<std::invoke_result_t<Mapper &, const StatementRow &>>
    {
        const auto rows = query(sql, params, std::forward<Mapper>(map));
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    }

    // Runs all statements inside one BEGIN IMMEDIATE transaction, or none of them: the first
    // failure rolls everything back and is thrown unchanged. Transactions do not nest.
    void transaction(const QList<Statement> &statements);

private:
    class PreparedStatement;

    void forEachRow(const QString &sql, const QList<DatabaseValue> &params,
                    const std::function<void(const StatementRow &)> &onRow);

    QString lastErrorMessageLocked() const;
    void requireConnection() const;
    sqlite3_stmt *prepareLocked(const QString &sql);
    void bindLocked(const QList<DatabaseValue> &params, sqlite3_stmt *statement);
    qint64 executeLocked(const QString &sql, const QList<DatabaseValue> &params);

    const QString m_databasePath;
    sqlite3 *m_db = nullptr;
    mutable std::mutex m_mutex;
};

} // namespace mossleaf
