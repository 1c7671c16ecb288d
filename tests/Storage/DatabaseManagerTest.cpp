/*
 * Tests a SQLite connection wrapper. Opening a path creates the file with foreign keys on and the
 * WAL journal. execute returns the changed-row count, and query maps each result row through a
 * callback that uses typed column readers. transaction runs a list of statements as one
 * all-or-nothing unit, even when several threads call it at once. Each fixture test gets an empty
 * TestDatabase with one item table added in SetUp, and names() lists its rows in insertion order.
 * Errors pair a Korean prefix with SQLite's own text.
 */
#include "Storage/DatabaseManager.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseError.h"

#include "QtPrinters.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace mossleaf;

namespace {

class DatabaseManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The UNIQUE constraint on name lets tests force a failure partway through a transaction.
        // score is REAL, so the real and date readers can be exercised.
        database.db->execute(QStringLiteral(
            "CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, body BLOB, "
            "score REAL);"));
    }

    QList<QString> names()
    {
        // Dereferencing is safe only because name is NOT NULL.
        return database.db->query(QStringLiteral("SELECT name FROM item ORDER BY id;"), {},
                                  [](const StatementRow &row) { return *row.text(0); });
    }

    // Returns the caught DatabaseError. If none is thrown, it records a failure and returns a
    // placeholder, so the test can go on checking.
    template <typename Function> DatabaseError databaseErrorOf(Function function)
    {
        try {
            function();
        } catch (const DatabaseError &error) {
            return error;
        }
        ADD_FAILURE() << "no DatabaseError";
        return DatabaseError::openFailed(QString());
    }

    TestDatabase database{TestDatabase::Schema::empty};
};

TEST(DatabaseManagerOpenTest, CreatesMissingFileWithForeignKeysAndWal)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("new.sqlite"));
    ASSERT_FALSE(QFile::exists(path));
    DatabaseManager db(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(db.databasePath(), path);
    const auto pragma = [&](const char *name) {
        return db.query(QString::fromLatin1(name), {},
                        [](const StatementRow &row) { return *row.text(0); });
    };
    EXPECT_EQ(pragma("PRAGMA foreign_keys;"), QList<QString>{"1"});
    EXPECT_EQ(pragma("PRAGMA journal_mode;"), QList<QString>{"wal"});
}

TEST(DatabaseManagerOpenTest, MissingFolderFailsWithDatabaseMessage)
{
    QTemporaryDir folder;
    try {
        DatabaseManager db(folder.filePath(QStringLiteral("missing/db.sqlite")));
        FAIL() << "opened a file in a missing folder";
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::openFailed);
        // text() holds SQLite's message unchanged, while message() adds the Korean prefix in front
        // of it.
        EXPECT_EQ(error.text(), "unable to open database file");
        EXPECT_EQ(error.message(), "데이터베이스를 열 수 없습니다: unable to open database file");
    }
}

TEST(DatabaseErrorTest, MessagesCarryKoreanPrefixAndDatabaseText)
{
    const struct
    {
        DatabaseError error;
        QString message;
    } cases[] = {
        {DatabaseError::openFailed("x"), "데이터베이스를 열 수 없습니다: x"},
        {DatabaseError::prepareFailed("near \"SELEC\": syntax error"),
         "쿼리를 준비할 수 없습니다: near \"SELEC\": syntax error"},
        {DatabaseError::stepFailed(""), "쿼리 실행에 실패했습니다: "},
        {DatabaseError::bindFailed("column index out of range"),
         "파라미터 바인딩에 실패했습니다: column index out of range"},
    };
    for (const auto &[error, message] : cases) {
        EXPECT_EQ(error.message(), message);
        EXPECT_STREQ(error.what(), message.toUtf8().constData());
    }
}

TEST_F(DatabaseManagerTest, ExecuteReportsChangedRows)
{
    // One statement with two VALUES rows counts as two changes.
    EXPECT_EQ(database.db->execute(QStringLiteral("INSERT INTO item (name) VALUES (?), (?);"),
                                   {DatabaseValue::text("a"), DatabaseValue::text("b")}),
              2);
    // An UPDATE that matches no row reports 0 rather than failing.
    EXPECT_EQ(database.db->execute(QStringLiteral("UPDATE item SET score = 1 WHERE name = ?;"),
                                   {DatabaseValue::text("none")}),
              0);
    // A SELECT stops after its first row and reports the connection's current change count.
    EXPECT_EQ(database.db->execute(QStringLiteral("SELECT name FROM item;")), 0);
}

// The second INSERT in the same text is ignored without any error.
TEST_F(DatabaseManagerTest, OnlyTheFirstStatementOfATextRuns)
{
    database.db->execute(QStringLiteral(
        "INSERT INTO item (name) VALUES ('first'); INSERT INTO item (name) VALUES ('second');"));
    EXPECT_EQ(names(), QList<QString>{"first"});
}

TEST_F(DatabaseManagerTest, TextsWithoutAStatementFailToPrepare)
{
    // Empty, blank and comment-only texts contain no statement at all, so they fail at prepare,
    // exactly like a syntax error.
    for (const QString &sql : {QString(), QStringLiteral("   "), QStringLiteral("-- only a note"),
                               QStringLiteral("SELEC 1;")}) {
        const DatabaseError error = databaseErrorOf([&] { database.db->execute(sql); });
        EXPECT_EQ(error.kind(), DatabaseError::Kind::prepareFailed) << sql.toStdString();
    }
    // A missing table is also detected at prepare time, with SQLite's text passed through.
    const DatabaseError error = databaseErrorOf(
        [&] { database.db->execute(QStringLiteral("SELECT * FROM missing_table;")); });
    EXPECT_EQ(error.text(), "no such table: missing_table");
}

TEST_F(DatabaseManagerTest, ExtraParametersFailToBindAndMissingOnesStayNull)
{
    // Two values for one placeholder fail at binding before the step, so no row is inserted.
    const DatabaseError error = databaseErrorOf([&] {
        database.db->execute(QStringLiteral("INSERT INTO item (name) VALUES (?);"),
                             {DatabaseValue::text("a"), DatabaseValue::text("b")});
    });
    EXPECT_EQ(error.kind(), DatabaseError::Kind::bindFailed);
    EXPECT_EQ(error.text(), "column index out of range");
    EXPECT_TRUE(names().isEmpty());

    // Too few values leaves the unbound placeholder NULL instead of failing.
    database.db->execute(QStringLiteral("INSERT INTO item (name, score) VALUES (?, ?);"),
                         {DatabaseValue::text("a")});
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM item WHERE score IS NULL;")), 1);
}

TEST_F(DatabaseManagerTest, ValuesRoundTripThroughEveryReader)
{
    database.db->execute(QStringLiteral("INSERT INTO item (name, body, score) VALUES (?, ?, ?);"),
                         {DatabaseValue::text(QStringLiteral("한글 \u00e9")),
                          DatabaseValue::blob(QByteArray("\0\1\2", 3)),
                          DatabaseValue::real(1700000000.123456)});
    const auto rows = database.db->query(QStringLiteral("SELECT name, body, score, id FROM item;"),
                                         {}, [](const StatementRow &row) {
                                             EXPECT_EQ(row.text(0), QStringLiteral("한글 \u00e9"));
                                             EXPECT_EQ(row.blob(1), QByteArray("\0\1\2", 3));
                                             EXPECT_EQ(row.real(2), 1700000000.123456);
                                             // The date reader takes a REAL column as seconds
                                             // since 1970.
                                             EXPECT_EQ(row.date(2), Date(1700000000.123456));
                                             EXPECT_EQ(row.int64(3), 1);
                                             EXPECT_EQ(row.integer(3), 1);
                                             return true;
                                         });
    EXPECT_EQ(rows.size(), 1);
}

// An empty QByteArray must bind as a zero-length blob. Bound as NULL, it would break the NOT NULL
// constraint; read back, it is a present, empty value, not nullopt.
TEST_F(DatabaseManagerTest, EmptyBlobIsStoredAsZeroLengthBlobNotNull)
{
    database.db->execute(QStringLiteral("CREATE TABLE body (data BLOB NOT NULL);"));
    database.db->execute(QStringLiteral("INSERT INTO body (data) VALUES (?);"),
                         {DatabaseValue::blob(QByteArray())});
    EXPECT_EQ(database.count(QStringLiteral("SELECT length(data) FROM body;")), 0);
    const auto blobs = database.db->query(QStringLiteral("SELECT data FROM body;"), {},
                                          [](const StatementRow &row) { return row.blob(0); });
    ASSERT_EQ(blobs.size(), 1);
    ASSERT_TRUE(blobs.first().has_value());
    EXPECT_TRUE(blobs.first()->isEmpty());
}

TEST_F(DatabaseManagerTest, TextWithANulCharacterIsKeptWhole)
{
    // Text is bound with its full length, so the NUL in the middle and everything after it are
    // stored.
    const QString text = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    database.db->execute(QStringLiteral("INSERT INTO item (name) VALUES (?);"),
                         {DatabaseValue::text(text)});
    EXPECT_EQ(names(), QList<QString>{text});
    // Reading a blob with an embedded NUL as TEXT keeps every byte, as the expected value shows.
    const auto texts = database.db->query(QStringLiteral("SELECT CAST(x'6869006869' AS TEXT);"), {},
                                          [](const StatementRow &row) { return *row.text(0); });
    EXPECT_EQ(texts, QList<QString>{QStringLiteral("hi") + QChar(0) + QStringLiteral("hi")});
}

TEST_F(DatabaseManagerTest, EveryReaderYieldsAbsentForNull)
{
    // Every optional reader returns empty for NULL. requiredUuid throws AppError instead.
    database.db->query(QStringLiteral("SELECT NULL;"), {}, [](const StatementRow &row) {
        EXPECT_FALSE(row.text(0));
        EXPECT_FALSE(row.int64(0));
        EXPECT_FALSE(row.integer(0));
        EXPECT_FALSE(row.real(0));
        EXPECT_FALSE(row.boolean(0));
        EXPECT_FALSE(row.blob(0));
        EXPECT_FALSE(row.date(0));
        EXPECT_FALSE(row.uuid(0));
        EXPECT_THROW(row.requiredUuid(0), AppError);
        return 0;
    });
}

TEST_F(DatabaseManagerTest, ReadersConvertOtherStorageClassesWithoutFailing)
{
    // Per column: 2 and 0 read as true and false, and 0.0 as a date reads as the 1970 epoch.
    // '12abc' reads as 12 from its leading digits, and the blob reads as its raw bytes as text but
    // as 0 as an integer. Invalid UUID text reads as nullopt, and the integer -7 reads as a blob
    // of its digits.
    database.db->query(QStringLiteral("SELECT 2, 0, 0.0, '12abc', x'00ff', 'not-a-uuid', -7;"), {},
                       [](const StatementRow &row) {
                           EXPECT_EQ(row.boolean(0), true);
                           EXPECT_EQ(row.boolean(1), false);
                           EXPECT_EQ(row.date(2), Date(0));
                           EXPECT_EQ(row.date(2)->toIso8601(), "1970-01-01T00:00:00Z");
                           EXPECT_EQ(row.int64(3), 12);
                           EXPECT_EQ(row.text(4), QString::fromUtf8("\0\xff", 2));
                           EXPECT_EQ(row.int64(4), 0);
                           EXPECT_FALSE(row.uuid(5));
                           EXPECT_EQ(row.blob(6), QByteArray("-7"));
                           return 0;
                       });
}

TEST_F(DatabaseManagerTest, QueryWithoutRowsIsEmpty)
{
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(DatabaseManagerTest, FailingMapperEndsTheQueryAndLeavesTheConnectionUsable)
{
    for (const char *name : {"a", "b", "c", "d"})
        database.db->execute(QStringLiteral("INSERT INTO item (name) VALUES (?);"),
                             {DatabaseValue::text(QString::fromLatin1(name))});
    int calls = 0;
    // The mapper throws on the third row, which ends the query, and the exception passes through
    // unchanged.
    EXPECT_THROW(database.db->query(QStringLiteral("SELECT name FROM item ORDER BY id;"), {},
                                    [&](const StatementRow &row) {
                                        if (++calls == 3)
                                            throw AppError::documentCorrupted();
                                        return *row.text(0);
                                    }),
                 AppError);
    EXPECT_EQ(calls, 3);
    // The statement was finalized: the same text runs again from its first row and holds no
    // lock.
    EXPECT_EQ(names(), (QList<QString>{"a", "b", "c", "d"}));
    // A write transaction succeeding right after shows that the aborted query left no lock held.
    database.db->transaction({{QStringLiteral("DELETE FROM item;"), {}}});
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(DatabaseManagerTest, FailedTransactionAppliesNothing)
{
    database.db->execute(QStringLiteral("INSERT INTO item (name) VALUES ('kept');"));
    const QString insert = QStringLiteral("INSERT INTO item (name) VALUES (?);");
    const DatabaseError error = databaseErrorOf([&] {
        // The second "new" insert violates UNIQUE, so the fourth statement never runs. The whole
        // unit, including the earlier DELETE and the first insert, is rolled back.
        database.db->transaction({
            {QStringLiteral("DELETE FROM item;"), {}},
            {insert, {DatabaseValue::text("new")}},
            {insert, {DatabaseValue::text("new")}},
            {insert, {DatabaseValue::text("never run")}},
        });
    });
    EXPECT_EQ(error.kind(), DatabaseError::Kind::stepFailed);
    EXPECT_EQ(error.text(), "UNIQUE constraint failed: item.name");
    EXPECT_EQ(names(), QList<QString>{"kept"});

    // After the rollback the connection accepts a new transaction normally.
    database.db->transaction(
        {{insert, {DatabaseValue::text("x")}}, {insert, {DatabaseValue::text("y")}}});
    EXPECT_EQ(names(), (QList<QString>{"kept", "x", "y"}));
}

TEST_F(DatabaseManagerTest, TransactionsDoNotNest)
{
    // transaction issues its own BEGIN, so it fails while a manual one is open. It works again
    // once that one is rolled back.
    database.db->execute(QStringLiteral("BEGIN;"));
    const DatabaseError error = databaseErrorOf([&] { database.db->transaction({}); });
    EXPECT_EQ(error.kind(), DatabaseError::Kind::stepFailed);
    EXPECT_EQ(error.text(), "cannot start a transaction within a transaction");
    database.db->execute(QStringLiteral("ROLLBACK;"));
    EXPECT_NO_THROW(database.db->transaction({}));
}

// 4 writers × 50 pairs × 2 rows gives 400 rows at the end. The reader thread counts rows alongside
// the writers, and an odd count would mean it saw a pair half written.
TEST_F(DatabaseManagerTest, ConcurrentCallersNeverInterleaveTransactions)
{
    // Each transaction inserts a pair of rows; a reader must never see half a pair.
    constexpr int writers = 4;
    constexpr int pairsPerWriter = 50;
    std::atomic<bool> oddCountSeen = false;
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            for (int pair = 0; pair < pairsPerWriter; ++pair) {
                const QString base = QStringLiteral("%1-%2-").arg(writer).arg(pair);
                database.db->transaction({{QStringLiteral("INSERT INTO item (name) VALUES (?);"),
                                           {DatabaseValue::text(base + "a")}},
                                          {QStringLiteral("INSERT INTO item (name) VALUES (?);"),
                                           {DatabaseValue::text(base + "b")}}});
            }
        });
    }
    threads.emplace_back([&] {
        for (int read = 0; read < 200; ++read) {
            if (database.count(QStringLiteral("SELECT COUNT(*) FROM item;")) % 2 != 0)
                oddCountSeen = true;
        }
    });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_FALSE(oddCountSeen);
    EXPECT_EQ(database.count(QStringLiteral("SELECT COUNT(*) FROM item;")),
              writers * pairsPerWriter * 2);
}

TEST_F(DatabaseManagerTest, ManyDistinctStatementTextsStayCorrect)
{
    // Many texts built per call, each prepared and finalized in its own call.
    for (int index = 0; index < 300; ++index) {
        database.db->execute(
            QStringLiteral("INSERT INTO item (name, score) VALUES ('n%1', %1);").arg(index));
    }
    // The scores are 0 through 299, so the sum is 299 × 300 / 2 = 44850.
    EXPECT_EQ(database.count(QStringLiteral("SELECT SUM(score) FROM item;")), 299 * 300 / 2);
}

} // namespace
