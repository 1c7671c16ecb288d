/*
 * Tests WidgetSnapshotService, which reads live notes, turns each row into a WidgetNoteSummary
 * with a trimmed title and a short preview, and writes the snapshot where WidgetSnapshotStore
 * reads it back, logging under the widget category. The fixture opens a migrated database file
 * under XDG_DATA_HOME and inserts notes through SQLiteNoteRepository; refresh writes only after
 * configure has given the service that database. LogCapture records messages so tests compare
 * exact widget log lines. Later tests cover failed writes, folder watchers and overlapping
 * refreshes.
 */
#include "Services/WidgetSnapshotService.h"
#include "Foundation/UuidText.h"
#include "QtPrinters.h"
#include "Services/WidgetSnapshotStore.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseManager.h"
#include "Storage/SQLiteNoteRepository.h"
#include "Storage/SchemaMigrator.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace mossleaf;

namespace {

// Collects every message logged while it lives.
class LogCapture
{
public:
    // Equality over all three fields lets whole lists of entries be compared.
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString text;

        bool operator==(const Entry &) const = default;
    };

    // Becomes the capture the static handler writes to and keeps the handler it replaced, which
    // the destructor restores; it must outlive the logging it should record.
    LogCapture()
    {
        s_active = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }

    QList<Entry> entries() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

    QList<Entry> widgetEntries() const
    {
        QList<Entry> widget;
        for (const Entry &entry : entries()) {
            if (entry.category == u"com.mossleaf.app.widget")
                widget.append(entry);
        }
        return widget;
    }

private:
    // Qt calls the handler on whichever thread logs, so it locks the active capture's mutex before
    // appending.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        const std::lock_guard lock(s_active->m_mutex);
        s_active->m_entries.append({type, QString::fromUtf8(context.category), text});
    }

    // Static because qInstallMessageHandler takes a plain function with no context pointer.
    static inline LogCapture *s_active = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QList<Entry> m_entries;
};

void PrintTo(const LogCapture::Entry &entry, std::ostream *out)
{
    *out << entry.type << ' ' << entry.category.toStdString() << ": " << entry.text.toStdString();
}

LogCapture::Entry widgetLog(QtMsgType type, const QString &text)
{
    return {type, QStringLiteral("com.mossleaf.app.widget"), text};
}

// Fixed update time; tests add offsets so the notes' order by update time is known.
constexpr double base = 1797000000.0;

class WidgetSnapshotServiceTest : public testing::Test
{
protected:
    // Every call opens the same file path under XDG_DATA_HOME and migrates its schema.
    static std::shared_ptr<DatabaseManager> openDatabase()
    {
        auto database = std::make_shared<DatabaseManager>(
            QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("Mossleaf.sqlite"));
        SchemaMigrator::migrate(*database);
        return database;
    }

    // Inserts straight through the repository; updatedAt sets the note's place in recency order.
    Note addNote(const QString &title, double updatedAt, bool pinned = false,
                 const QString &plainText = QString())
    {
        Note note;
        note.title = title;
        note.plainText = plainText;
        note.updatedAt = Date(updatedAt);
        note.isPinned = pinned;
        repository.insert(note);
        return note;
    }

    static QStringList titles(const WidgetSnapshot &snapshot)
    {
        QStringList list;
        for (const WidgetNoteSummary &note : snapshot.notes)
            list.append(note.title);
        return list;
    }

    static QString snapshotPath()
    {
        return QDir(WidgetSnapshotStore::directoryURL()).filePath(WidgetSnapshotStore::fileName());
    }

    static QByteArray snapshotBytes()
    {
        QFile file(snapshotPath());
        // A missing or unreadable file gives empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // database must be declared before repository, which is built from it in member order.
    std::shared_ptr<DatabaseManager> database = openDatabase();
    SQLiteNoteRepository repository{database};
    WidgetSnapshotService service;
};

TEST_F(WidgetSnapshotServiceTest, RefreshBeforeConfigureOnlyLogs)
{
    LogCapture log;
    service.refresh();

    EXPECT_EQ(log.widgetEntries(),
              QList{widgetLog(QtCriticalMsg, "refresh skipped: database not configured")});
    EXPECT_FALSE(QFileInfo::exists(WidgetSnapshotStore::directoryURL()));
}

TEST_F(WidgetSnapshotServiceTest, EmptyDatabaseWritesAnEmptySnapshotAndReloads)
{
    service.configure(database);
    LogCapture log;
    // Floored because snapshot times drop their fraction, as base + 10.5 becoming base + 10 shows
    // in the next test.
    const Date before = Date(std::floor(Date::now().secondsSince1970()));
    service.refresh();

    const std::optional<WidgetSnapshot> written = WidgetSnapshotStore::read();
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->notes.isEmpty());
    EXPECT_GE(written->generatedAt, before);
    // One refresh logs the write with the folder path, then the reload request, in that order.
    EXPECT_EQ(log.widgetEntries(),
              (QList{widgetLog(QtInfoMsg, QStringLiteral("wrote 0 notes to ") +
                                              WidgetSnapshotStore::directoryURL()),
                     widgetLog(QtInfoMsg, "widget reload requested")}));
}

TEST_F(WidgetSnapshotServiceTest, WritesTheSummariesOfLiveNotes)
{
    Note favourite =
        addNote(QStringLiteral("  장보기  "), base + 10.5, false, QStringLiteral("우유\n\n 달걀"));
    repository.setFavorite(favourite.id, true);
    // The older blank note comes first because it is pinned, and gets the default title. The
    // favourite's title is trimmed, its two line breaks fold into one blank beside the kept space,
    // and its time loses the half second.
    const Note blank = addNote(QStringLiteral(" \n\t"), base + 5, true);
    service.configure(database);
    service.refresh();

    const std::optional<WidgetSnapshot> written = WidgetSnapshotStore::read();
    ASSERT_TRUE(written.has_value());
    const QList<WidgetNoteSummary> expected{
        {blank.id, QStringLiteral("제목 없음"), QString(), Date(base + 5), false, true},
        {favourite.id, QStringLiteral("장보기"), QStringLiteral("우유  달걀"), Date(base + 10),
         true, false},
    };
    EXPECT_EQ(written->notes, expected);
}

TEST_F(WidgetSnapshotServiceTest, PinnedNotesAmongTheRecentOnesComeFirst)
{
    // Sixty live notes, "n59" the newest; only "n12" to "n59" are among the 48 newest.
    const QList<int> pinned{58, 50, 40, 30, 20, 5};
    for (int index = 0; index < 60; ++index)
        addNote(QStringLiteral("n%1").arg(index), base + index, pinned.contains(index));
    const Note trashed = addNote(QStringLiteral("trashed"), base + 100, true);
    repository.moveToTrash(trashed.id);

    // Pinned notes among the 48 newest are n58, n50, n40, n30 and n20; n5 is too old. They come
    // first, newest first, then seven unpinned notes from n59 down fill the twelve places. The
    // trashed note is left out though newest and pinned.
    const WidgetSnapshot snapshot = WidgetSnapshotService::buildSnapshot(*database);

    EXPECT_EQ(titles(snapshot), QStringList({"n58", "n50", "n40", "n30", "n20", "n59", "n57", "n56",
                                             "n55", "n54", "n53", "n52"}));
}

TEST_F(WidgetSnapshotServiceTest, MoreThanTwelvePinnedNotesFillEveryPlace)
{
    for (int index = 0; index < 20; ++index)
        addNote(QStringLiteral("p%1").arg(index), base + index, true);
    for (int index = 0; index < 10; ++index)
        addNote(QStringLiteral("u%1").arg(index), base + 100 + index);

    // All 30 notes are within the newest 48, so the twenty pinned ones take every place, newest
    // first, and the newer unpinned notes get none.
    const WidgetSnapshot snapshot = WidgetSnapshotService::buildSnapshot(*database);

    EXPECT_EQ(titles(snapshot), QStringList({"p19", "p18", "p17", "p16", "p15", "p14", "p13", "p12",
                                             "p11", "p10", "p9", "p8"}));
}

TEST_F(WidgetSnapshotServiceTest, MapsRowsWithDefaultsForMissingValues)
{
    struct Case
    {
        const char *name;
        QList<DatabaseValue> row;
        const char *title;
        const char *preview;
        bool isFavorite;
        bool isPinned;
    };
    const QUuid id = QUuid::createUuid();
    const DatabaseValue idText = DatabaseValue::text(UuidText::toText(id).toLower());
    const DatabaseValue null = DatabaseValue::null();
    // Columns follow summary's order: id, title, preview text, updated time, favourite, pinned. A
    // blank title, even of ideographic space, gets the default; a favourite value of 2 reads as
    // true.
    const Case cases[] = {
        {"all NULL", {idText, null, null, null, null, null}, "제목 없음", "", false, false},
        {"blank title",
         {idText, DatabaseValue::text(" \u3000\n"), DatabaseValue::text("본문"),
          DatabaseValue::real(base), DatabaseValue::integer(2), DatabaseValue::integer(0)},
         "제목 없음",
         "본문",
         true,
         false},
        {"title trimmed, inner spaces kept",
         {idText, DatabaseValue::text("\t 주간  회의 \r\n"), DatabaseValue::text(""),
          DatabaseValue::real(base), DatabaseValue::integer(0), DatabaseValue::integer(1)},
         "주간  회의",
         "",
         false,
         true},
    };
    for (const Case &testCase : cases) {
        const Date before = Date::now();
        const QList<WidgetNoteSummary> rows =
            database->query(QStringLiteral("SELECT ?, ?, ?, ?, ?, ?;"), testCase.row,
                            WidgetSnapshotService::summary);
        const Date after = Date::now();
        ASSERT_EQ(rows.size(), 1) << testCase.name;
        const WidgetNoteSummary &note = rows.first();
        EXPECT_EQ(note.id, id) << testCase.name;
        EXPECT_EQ(note.title, QString::fromUtf8(testCase.title)) << testCase.name;
        EXPECT_EQ(note.preview, QString::fromUtf8(testCase.preview)) << testCase.name;
        EXPECT_EQ(note.isFavorite, testCase.isFavorite) << testCase.name;
        EXPECT_EQ(note.isPinned, testCase.isPinned) << testCase.name;
        // A NULL time falls back to now, so it must lie between the instants taken around the
        // query.
        if (testCase.row[3].type() == DatabaseValue::Type::null) {
            EXPECT_GE(note.updatedAt, before) << testCase.name;
            EXPECT_LE(note.updatedAt, after) << testCase.name;
        } else {
            EXPECT_EQ(note.updatedAt, Date(base)) << testCase.name;
        }
    }

    // A NULL id or non-UUID text makes summary throw documentCorrupted, while the lower-cased id
    // above still parses.
    for (const DatabaseValue &badID : {null, DatabaseValue::text("not-an-id")}) {
        try {
            database->query(QStringLiteral("SELECT ?, 't', '', 0, 0, 0;"), {badID},
                            WidgetSnapshotService::summary);
            FAIL() << "a row without a valid id must fail";
        } catch (const AppError &error) {
            EXPECT_EQ(error.kind(), AppError::Kind::documentCorrupted);
        }
    }
}

TEST(WidgetSnapshotPreviewTest, JoinsLinesTrimsAndCutsAtUserPerceivedCharacters)
{
    const QString family = QStringLiteral("👨‍👩‍👧");
    const QString accented = QStringLiteral("e\u0301");
    struct Case
    {
        QString source;
        QString expected;
    };
    // Previews trim the ends, fold each run of line breaks, including \r\n, U+2028, U+2029,
    // U+0085, \v and \f, into one blank, keep inner tabs and spaces, and cut after 120
    // user-perceived characters with an ellipsis. In the last case the break-turned-blank counts
    // among the 120, leaving room for 59 b.
    const Case cases[] = {
        {QString(), QString()},
        {"a\n\n b", "a  b"},
        {"\r\none\r\n\r\ntwo\u2028three\u2029four\u0085five\vsix\fseven\rend",
         "one two three four five six seven end"},
        {"  \t안녕\t하세요 \n", "안녕\t하세요"},
        {"\n\n\n", QString()},
        {QString(120, 'x'), QString(120, 'x')},
        {QString(121, 'x'), QString(120, 'x') + "…"},
        {family.repeated(120), family.repeated(120)},
        {family.repeated(121), family.repeated(120) + "…"},
        {accented.repeated(121), accented.repeated(120) + "…"},
        {QStringLiteral("😀🇰🇷🇯🇵").repeated(40) + "x", QStringLiteral("😀🇰🇷🇯🇵").repeated(40) + "…"},
        {QString(60, 'a') + "\n" + QString(60, 'b'),
         QString(60, 'a') + " " + QString(59, 'b') + "…"},
    };
    for (const Case &testCase : cases)
        EXPECT_EQ(WidgetSnapshotService::preview(testCase.source), testCase.expected)
            << testCase.source.toStdString();
}

TEST_F(WidgetSnapshotServiceTest, FailuresAreLoggedAndKeepThePreviousFile)
{
    const Note note = addNote(QStringLiteral("첫 노트"), base);
    service.configure(database);
    service.refresh();
    const QByteArray before = snapshotBytes();
    ASSERT_FALSE(before.isEmpty());

    // An id that is not a UUID makes the next refresh fail, and the earlier file must stay byte
    // for byte.
    database->execute(QStringLiteral("UPDATE note SET id = 'broken' WHERE id = ?;"),
                      {DatabaseValue::uuid(note.id)});
    {
        LogCapture log;
        service.refresh();
        EXPECT_EQ(log.widgetEntries(),
                  QList{widgetLog(QtCriticalMsg, QStringLiteral("refresh failed: ") +
                                                     AppError::documentCorrupted().message())});
    }
    EXPECT_EQ(snapshotBytes(), before);

    database->execute(QStringLiteral("DELETE FROM note;"));
    // A plain file where the folder belongs makes folder creation fail, logged with the store's
    // message and the path.
    QDir(WidgetSnapshotStore::directoryURL()).removeRecursively();
    QFile blocker(WidgetSnapshotStore::directoryURL());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        LogCapture log;
        service.refresh();
        EXPECT_EQ(log.widgetEntries(),
                  QList{widgetLog(
                      QtCriticalMsg,
                      QStringLiteral("refresh failed: 위젯 데이터 폴더를 만들 수 없습니다 (") +
                          WidgetSnapshotStore::directoryURL() + QStringLiteral(")."))});
    }
}

TEST_F(WidgetSnapshotServiceTest, ReplacingTheFileWakesAWatcherOfTheFolder)
{
    service.configure(database);
    service.refresh();
    // Created after the first refresh so the watched folder exists; the second refresh must change
    // the folder within five seconds.
    QFileSystemWatcher watcher({WidgetSnapshotStore::directoryURL()});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);

    addNote(QStringLiteral("새 노트"), base);
    service.refresh();

    EXPECT_TRUE(changed.wait(5000));
    EXPECT_EQ(titles(*WidgetSnapshotStore::read()), QStringList{"새 노트"});
}

TEST_F(WidgetSnapshotServiceTest, ALaterRefreshIsNeverOverwrittenByAnEarlierOne)
{
    // The first refresh sees a huge title, so encoding and writing it is slow; the second
    // starts while that is under way and sees a small one. The file must end with the second.
    Note note = addNote(QString(5'000'000, 'x'), base);
    service.configure(database);
    const QDir folder(WidgetSnapshotStore::directoryURL());

    // Ends the wait below even if the first refresh finishes without the folder appearing.
    std::atomic<bool> firstDone = false;
    std::thread first([&] {
        service.refresh();
        firstDone = true;
    });
    // The first write makes the folder once its query is over.
    while (!firstDone && !folder.exists())
        std::this_thread::yield();
    note.title = QStringLiteral("after");
    note.updatedAt = Date(base + 1);
    repository.update(note);
    // May overlap the first refresh; the file must end with the updated title, not the huge one.
    service.refresh();
    first.join();

    const std::optional<WidgetSnapshot> written = WidgetSnapshotStore::read();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(titles(*written), QStringList{"after"});
}

} // namespace
