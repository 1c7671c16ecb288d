/*
 * Wraps one SQLite connection behind a mutex. Each public method takes m_mutex and then calls the
 * *Locked helpers, which assume the lock is held. prepareLocked returns a raw statement that its
 * caller wraps at once in PreparedStatement, so the statement is finalized on every exit. execute
 * and transaction run each statement through executeLocked. forEachRow steps a statement and hands
 * every row to a callback. Error messages are read from the connection while the lock is still
 * held, so they belong to the call that failed.
 */
#include "Storage/DatabaseManager.h"

#include "Storage/DatabaseError.h"

#include <QFile>
#include <sqlite3.h>

namespace mossleaf {

// Prepared for one call and finalized whichever way that call ends, so no statement outlives
// it and none holds a read transaction open between calls.
class DatabaseManager::PreparedStatement
{
public:
    explicit PreparedStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    // Finalizing a null statement is a no-op in SQLite.
    ~PreparedStatement() { sqlite3_finalize(m_statement); }
    // Copying is deleted so that each statement is finalized exactly once.
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
};

DatabaseManager::DatabaseManager(const QString &databasePath) : m_databasePath(databasePath)
{
    sqlite3 *handle = nullptr;
    const int result = sqlite3_open_v2(
        QFile::encodeName(databasePath).constData(), &handle,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // SQLite usually returns a handle even when opening fails; that handle carries the message and
    // must still be closed. A null handle means SQLite could not allocate one.
    if (result != SQLITE_OK || !handle) {
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("unknown");
        sqlite3_close_v2(handle);
        throw DatabaseError::openFailed(message);
    }
    m_db = handle;
    // A pragma that fails leaves the connection usable; it does not fail the opening.
    sqlite3_exec(m_db, "PRAGMA foreign_keys = ON;", nullptr, nullptr, nullptr);
    // WAL mode is recorded in the database file, so it persists for later openings.
    sqlite3_exec(m_db, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr);
}

DatabaseManager::~DatabaseManager()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

QString DatabaseManager::lastErrorMessage() const
{
    std::lock_guard lock(m_mutex);
    return lastErrorMessageLocked();
}

qint64 DatabaseManager::execute(const QString &sql, const QList<DatabaseValue> &params)
{
    std::lock_guard lock(m_mutex);
    return executeLocked(sql, params);
}

void DatabaseManager::forEachRow(const QString &sql, const QList<DatabaseValue> &params,
                                 const std::function<void(const StatementRow &)> &onRow)
{
    // std::mutex is not recursive, so a callback that re-enters the manager on this thread would
    // lock it a second time.
    std::lock_guard lock(m_mutex);
    // The statement is wrapped before binding, so a bind failure still finalizes it.
    const PreparedStatement statement(prepareLocked(sql));
    bindLocked(params, statement.get());
    // One StatementRow over the statement is passed for every step; it must not be kept after the
    // callback, because the statement is finalized when this method returns.
    const StatementRow row(statement.get());
    for (;;) {
        // If onRow throws, the exception leaves the loop and the destructor finalizes the
        // statement.
        const int result = sqlite3_step(statement.get());
        if (result == SQLITE_ROW)
            onRow(row);
        else if (result == SQLITE_DONE)
            return;
        else
            throw DatabaseError::stepFailed(lastErrorMessageLocked());
    }
}

void DatabaseManager::transaction(const QList<Statement> &statements)
{
    std::lock_guard lock(m_mutex);
    requireConnection();
    // IMMEDIATE takes the write lock at BEGIN, so a competing writer makes the transaction fail
    // here rather than partway through.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE TRANSACTION;", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError::stepFailed(lastErrorMessageLocked());
    try {
        // Each statement runs like execute: only its first statement, and at most one step.
        for (const Statement &statement : statements)
            executeLocked(statement.sql, statement.params);
        // A COMMIT failure also falls into the catch below and is followed by a ROLLBACK.
        if (sqlite3_exec(m_db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError::stepFailed(lastErrorMessageLocked());
    } catch (...) {
        // The ROLLBACK result is ignored so that the original error is rethrown unchanged. An
        // empty list still runs BEGIN and COMMIT.
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
        throw;
    }
}

// Returns the connection's most recent error, so it must be read right after the failing call,
// before another SQLite call replaces it.
QString DatabaseManager::lastErrorMessageLocked() const
{
    if (!m_db)
        return QStringLiteral("no connection");
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

void DatabaseManager::requireConnection() const
{
    if (!m_db)
        throw DatabaseError::openFailed(QStringLiteral("connection closed"));
}

sqlite3_stmt *DatabaseManager::prepareLocked(const QString &sql)
{
    requireConnection();
    sqlite3_stmt *statement = nullptr;
    // A length of -1 reads up to the terminating NUL. Only the first statement is compiled and any
    // following text is ignored.
    const int result = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
    // SQL made only of white space or a comment prepares with SQLITE_OK but gives a null
    // statement; that case is also reported as prepareFailed.
    if (result != SQLITE_OK || !statement) {
        // The message is read before finalize, so that it describes the prepare.
        const QString message = lastErrorMessageLocked();
        sqlite3_finalize(statement);
        throw DatabaseError::prepareFailed(message);
    }
    return statement;
}

void DatabaseManager::bindLocked(const QList<DatabaseValue> &params, sqlite3_stmt *statement)
{
    // SQLite positions start at 1, so params[0] binds ?1. An extra parameter with no placeholder
    // fails the bind with an error.
    for (int index = 0; index < params.size(); ++index) {
        const DatabaseValue &value = params.at(index);
        const int position = index + 1;
        int result = SQLITE_OK;
        switch (value.type()) {
        case DatabaseValue::Type::text: {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so this local array may end with the
            // case block.
            const QByteArray utf8 = value.toText().toUtf8();
            // A null pointer would bind NULL; an empty text must stay text.
            const char *characters = utf8.isNull() ? "" : utf8.constData();
            // The explicit length keeps a text whole even when it holds a NUL character.
            result =
                sqlite3_bind_text64(statement, position, characters, sqlite3_uint64(utf8.size()),
                                    SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case DatabaseValue::Type::integer:
            result = sqlite3_bind_int64(statement, position, value.toInteger());
            break;
        case DatabaseValue::Type::real:
            result = sqlite3_bind_double(statement, position, value.toReal());
            break;
        case DatabaseValue::Type::blob: {
            const QByteArray bytes = value.toBlob();
            // A zero-length blob needs a non-null pointer, or SQLite would bind NULL.
            static const char empty = 0;
            result = sqlite3_bind_blob64(statement, position,
                                         bytes.isEmpty() ? &empty : bytes.constData(),
                                         sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case DatabaseValue::Type::null:
            result = sqlite3_bind_null(statement, position);
            break;
        }
        if (result != SQLITE_OK)
            throw DatabaseError::bindFailed(lastErrorMessageLocked());
    }
}

qint64 DatabaseManager::executeLocked(const QString &sql, const QList<DatabaseValue> &params)
{
    const PreparedStatement statement(prepareLocked(sql));
    bindLocked(params, statement.get());
    // Only one step is taken; SQLITE_ROW is accepted, so a row-yielding statement stops after its
    // first row.
    const int result = sqlite3_step(statement.get());
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        throw DatabaseError::stepFailed(lastErrorMessageLocked());
    // sqlite3_changes64 reports the most recent INSERT, UPDATE or DELETE, so after a statement
    // that changes no rows it returns the count left by the previous one.
    return sqlite3_changes64(m_db);
}

} // namespace mossleaf
