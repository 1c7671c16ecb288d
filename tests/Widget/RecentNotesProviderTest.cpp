/*
 * Tests the provider that reads the widget's snapshot file from a folder inside a temporary
 * directory. Each test writes raw bytes to the file named by WidgetSnapshotStore and then calls
 * load(), timeline(), snapshot() or placeholder(). Unreadable, mistyped, FIFO or oversized input
 * must come back as absent notes, and an empty list must come back as present. Every timeline must
 * hold one entry and reload at least 900 seconds after it.
 */
#include "RecentNotesProvider.h"
#include "Services/WidgetSnapshotStore.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace mossleaf {
namespace {

class RecentNotesProviderTest : public testing::Test
{
protected:
    QTemporaryDir directory;
    QString folder() const { return directory.filePath("MossleafWidget"); }
    // The subfolder does not exist until writeBytes creates it, so a fresh fixture stands for the
    // case with no snapshot folder.
    QString file() const { return QDir(folder()).filePath(WidgetSnapshotStore::fileName()); }

    void writeBytes(const QByteArray &bytes)
    {
        QDir().mkpath(folder());
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    static QByteArray noteJson(const char *id, const char *updatedAt)
    {
        // Builds one pinned note that is not a favourite, with the id and updatedAt inserted
        // exactly as given.
        return QByteArray(R"({"id":")") + id + R"(","title":"t","preview":"p","updatedAt":")" +
               updatedAt + R"(","isFavorite":false,"isPinned":true})";
    }

    // Declared after directory so the folder path exists when the provider is built, because
    // members are initialised in declaration order.
    RecentNotesProvider provider{folder()};
};

TEST_F(RecentNotesProviderTest, UnreadableSnapshotsGiveAbsentNotesAndStillAReload)
{
    const char *id = "0F6F4C2E-8D3B-4C7A-9E1A-2B3C4D5E6F70";
    // Each case fails in a different way: an empty file, broken JSON, notes as an object, an id of
    // the wrong type, fractional seconds in generatedAt, and a note whose updatedAt has fractional
    // seconds.
    const QByteArray cases[] = {
        QByteArray(),
        "{not json",
        R"({"generatedAt":"2026-01-01T00:00:00Z","notes":{}})",
        R"({"generatedAt":"2026-01-01T00:00:00Z","notes":[{"id":1}]})",
        R"({"generatedAt":"2026-01-01T00:00:00.5Z","notes":[]})",
        R"({"generatedAt":"2026-01-01T00:00:00Z","notes":[)" +
            noteJson(id, "2026-01-01T00:00:00.250Z") + "]}",
    };
    EXPECT_FALSE(provider.load().notes.has_value()) << "no folder";
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        writeBytes(bytes);
        const RecentNotesTimeline timeline = provider.timeline();
        ASSERT_EQ(timeline.entries.size(), 1);
        EXPECT_FALSE(timeline.entries.first().notes.has_value());
        // 900 seconds is the shortest reload delay the test accepts, even after a failed read.
        EXPECT_GE(timeline.reloadAfter.secondsSince(timeline.entries.first().date), 900);
    }
}

TEST_F(RecentNotesProviderTest, ReadsTheNotesInTheirOrderAndAnEmptyListAsPresent)
{
    writeBytes(R"({"generatedAt":"2026-01-01T00:00:00Z","notes":[]})");
    ASSERT_TRUE(provider.load().notes.has_value());
    EXPECT_TRUE(provider.load().notes->isEmpty());

    const char *lower = "0f6f4c2e-8d3b-4c7a-9e1a-2b3c4d5e6f70";
    // An unknown top-level key is ignored, and a lowercase id still parses to the same QUuid.
    writeBytes(R"({"generatedAt":"2026-01-01T00:00:00Z","extra":1,"notes":[)" +
               noteJson(lower, "2026-01-01T00:00:00Z") + "," +
               noteJson("11111111-2222-3333-4444-555555555555", "1970-01-01T00:00:00Z") + "]}");
    const RecentNotesTimeline timeline = provider.timeline();
    ASSERT_EQ(timeline.entries.size(), 1);
    const RecentNotesEntry &entry = timeline.entries.first();
    ASSERT_TRUE(entry.notes.has_value());
    ASSERT_EQ(entry.notes->size(), 2);
    EXPECT_EQ(entry.notes->at(0).id, QUuid(QString::fromLatin1(lower)));
    // The epoch timestamp reads as Date(0), and the notes keep their array order instead of being
    // sorted by time.
    EXPECT_EQ(entry.notes->at(1).updatedAt, Date(0));
    EXPECT_GE(timeline.reloadAfter.secondsSince(entry.date), 900);
}

// The file is checked before it is opened: a FIFO would block the read, and a file over 1 MiB
// is no snapshot even when it holds valid JSON.
TEST_F(RecentNotesProviderTest, FifoAndOversizedFilesAreNotRead)
{
    QDir().mkpath(folder());
    ASSERT_EQ(mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    EXPECT_FALSE(provider.load().notes.has_value());
    QFile::remove(file());

    const QByteArray valid = R"({"generatedAt":"2026-01-01T00:00:00Z","notes":[]})";
    // Padding to maximumFileSize plus the JSON's own size is refused, while a total of exactly
    // maximumFileSize bytes is read, so the limit is inclusive.
    writeBytes(valid + QByteArray(RecentNotesProvider::maximumFileSize, ' '));
    EXPECT_FALSE(provider.load().notes.has_value());
    writeBytes(valid + QByteArray(RecentNotesProvider::maximumFileSize - valid.size(), ' '));
    EXPECT_TRUE(provider.load().notes.has_value());
}

TEST_F(RecentNotesProviderTest, PreviewGivesTheSamplesMadeOncePerProcess)
{
    // An empty snapshot really exists, so the preview's notes must come from sampleNotes() and not
    // from the file, while snapshot(false) reads the empty list.
    WidgetSnapshotStore::write({Date(100), {}}, folder());
    const RecentNotesEntry preview = provider.snapshot(true);
    ASSERT_TRUE(preview.notes.has_value());
    EXPECT_EQ(*preview.notes, RecentNotesProvider::sampleNotes());
    ASSERT_EQ(preview.notes->size(), 3);
    EXPECT_TRUE(preview.notes->at(0).isFavorite);
    EXPECT_EQ(preview.notes->at(0).updatedAt.secondsSince(preview.notes->at(1).updatedAt), 3600);
    EXPECT_EQ(preview.notes->at(0).updatedAt.secondsSince(preview.notes->at(2).updatedAt), 7200);
    EXPECT_TRUE(provider.snapshot(false).notes->isEmpty());

    const RecentNotesEntry first = provider.placeholder();
    const RecentNotesEntry second = provider.placeholder();
    EXPECT_EQ(first.notes, second.notes);
    // Two placeholders share the same sample notes, and only the date may move forward between
    // calls.
    EXPECT_LE(first.date, second.date);
}

} // namespace
} // namespace mossleaf
