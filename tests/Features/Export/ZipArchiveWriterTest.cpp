/*
 * Tests ZipArchiveWriter and its CRC32 helper byte by byte and against outside readers. Entries go
 * in through add, and finish returns the whole archive; it can be called again and gives the same
 * bytes, so tests compare archives before and after a refused add. Expected bytes are written out
 * by hand for one file, found by ZIP header offsets for two, and finally checked with unzip and
 * Python's zipfile. The fixture pins TZ to UTC so dates built in local time give the same DOS
 * fields on every machine.
 */
#include "Features/Export/ZipArchiveWriter.h"
#include "ExternalTool.h"
#include "Features/Export/CRC32.h"
#include "QtPrinters.h"
#include "Storage/AppError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ctime>

namespace mossleaf {
namespace {

// Local time is pinned so that DOS dates are the same everywhere.
class ZipArchiveWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old value is kept for TearDown to restore; tzset makes the C library reread TZ after
        // each change.
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
    }
    void TearDown() override
    {
        qputenv("TZ", m_savedZone);
        tzset();
    }

    // Builds a Date from a wall-clock time; with TZ at UTC this local time is also UTC.
    static Date at(int year, int month, int day, int hour, int minute, int second)
    {
        return Date::fromDateTime(
            QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime));
    }

private:
    QByteArray m_savedZone;
};

// Reads a little-endian field, the byte order ZIP uses, at a byte offset; the caller keeps offset
// plus four within bytes.
quint32 read32(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 read16(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

TEST_F(ZipArchiveWriterTest, ChecksumsMatchKnownVectors)
{
    // The register starts at all ones and the result is inverted, so with no input the checksum is
    // ~0xFFFFFFFF = 0.
    EXPECT_EQ(CRC32::checksum(""), 0u);
    EXPECT_EQ(CRC32::checksum("abc"), 0x352441C2u);
    EXPECT_EQ(CRC32::checksum("123456789"), 0xCBF43926u);
    EXPECT_EQ(CRC32::checksum("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    // Entry 1 of the lookup table is checked directly, since every checksum above and the
    // reference loop below depend on the table.
    EXPECT_EQ(CRC32::table()[1], 0x77073096u);
    // Every length around the eight-byte steps agrees with the byte-at-a-time definition.
    const QByteArray data = QByteArray("0123456789abcdefghijklmnopqrstuv").repeated(3);
    for (qsizetype length = 0; length <= data.size(); ++length) {
        // Reference computation: start from all ones, fold in one byte at a time through the
        // table, and invert at the end.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : data.first(length))
            crc = CRC32::table()[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
        EXPECT_EQ(CRC32::checksum(data.first(length)), ~crc) << length;
    }
}

TEST_F(ZipArchiveWriterTest, EmptyArchiveIsTheEndRecordAlone)
{
    // With no entries only the 22-byte end-of-central-directory record is written: its signature
    // followed by zero counts, sizes and offsets.
    const QByteArray expected("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
    EXPECT_EQ(ZipArchiveWriter().finish(), expected);
}

TEST_F(ZipArchiveWriterTest, OneStoredFileGivesTheExactArchive)
{
    ZipArchiveWriter writer;
    writer.add(QStringLiteral("a.txt"), "abc", at(2024, 3, 5, 14, 7, 9));
    const QByteArray archive = writer.finish();

    // Local header: 30 fixed bytes, then the name and the stored data. The time and date fields
    // hold 0x70E4 and 0x5865 in little-endian order, as DosDatesFollowTheLocalCalendar computes,
    // and the CRC field holds 0x352441C2, the checksum of "abc"; both sizes are 3.
    const QByteArray local = QByteArray::fromHex("504b0304"
                                                 "1400"
                                                 "0000"
                                                 "0000"
                                                 "e470"
                                                 "6558"
                                                 "c2412435"
                                                 "03000000"
                                                 "03000000"
                                                 "0500"
                                                 "0000") +
                             "a.txt" + "abc";
    // Central directory entry: 46 fixed bytes then the name, repeating the local header's fields,
    // with the local header's offset, zero here, in its last four fixed bytes.
    const QByteArray central = QByteArray::fromHex("504b0102"
                                                   "1400"
                                                   "1400"
                                                   "0000"
                                                   "0000"
                                                   "e470"
                                                   "6558"
                                                   "c2412435"
                                                   "03000000"
                                                   "03000000"
                                                   "0500"
                                                   "0000"
                                                   "0000"
                                                   "0000"
                                                   "0000"
                                                   "00000000"
                                                   "00000000") +
                               "a.txt";
    // End record: one entry on this disk and in total, a directory of 0x33 = 51 bytes (46 + 5)
    // starting at 0x26 = 38 (30 + 5 + 3).
    const QByteArray end = QByteArray::fromHex("504b0506"
                                               "0000"
                                               "0000"
                                               "0100"
                                               "0100"
                                               "33000000"
                                               "26000000"
                                               "0000");
    // 38 bytes of local part, 51 of directory and 22 of end record make 111.
    EXPECT_EQ(archive.size(), 111);
    EXPECT_EQ(archive, local + central + end);
    // Calling finish again returns the same bytes.
    EXPECT_EQ(writer.finish(), archive);
}

TEST_F(ZipArchiveWriterTest, EntriesFollowEachOtherWithByteCountedNames)
{
    ZipArchiveWriter writer;
    writer.add(QStringLiteral("empty"), QByteArray());
    writer.add(QStringLiteral("문서/메모.txt"), "x");
    const QByteArray archive = writer.finish();
    // The empty file's header (30 + 5 bytes) is followed directly by the next header.
    EXPECT_EQ(read32(archive, 14), 0u);
    EXPECT_EQ(read32(archive, 35), 0x04034B50u);
    const QByteArray name = QStringLiteral("문서/메모.txt").toUtf8();
    // Within the second header, offset 26 is the name length counted in UTF-8 bytes, not
    // characters, and offset 6 holds the flags, left at zero, so no UTF-8 flag is set.
    EXPECT_EQ(read16(archive, 35 + 26), name.size());
    EXPECT_EQ(read16(archive, 35 + 6), 0);
    EXPECT_EQ(archive.mid(35 + 30, name.size()), name);
    // The central directory starts after the second header, its name and its one byte of data.
    const qsizetype directory = 35 + 30 + name.size() + 1;
    // Skipping the first central entry (46 + 5 bytes for "empty") reaches the second, whose field
    // at 42 is the offset of its local header, 35.
    EXPECT_EQ(read32(archive, directory + 46 + 5 + 42), 35u);
}

TEST_F(ZipArchiveWriterTest, DosDatesFollowTheLocalCalendar)
{
    // Worked: 14:07:09 gives (14 << 11) | (7 << 5) | (9 / 2) = 0x70E4, seconds kept in two-second
    // steps; 2024-03-05 gives ((2024 - 1980) << 9) | (3 << 5) | 5 = 0x5865.
    EXPECT_EQ(ZipArchiveWriter::dosDateTime(at(2024, 3, 5, 14, 7, 9)),
              std::make_pair(std::uint16_t(0x70E4), std::uint16_t(0x5865)));
    // A year before 1980 leaves the year bits at zero while month and day are kept, and midnight
    // gives a time of zero.
    const auto [time, date] = ZipArchiveWriter::dosDateTime(at(1975, 6, 17, 0, 0, 0));
    EXPECT_EQ(time, 0);
    EXPECT_EQ(date, (6 << 5) | 17);
}

TEST_F(ZipArchiveWriterTest, LimitsRefuseAnEntryAndKeepTheWriter)
{
    // The first value may reach 32 bits and the other two 16 bits; one past any of them throws
    // AppError.
    EXPECT_NO_THROW(ZipArchiveWriter::checkLimits(0xFFFFFFFFull, 0xFFFF, 0xFFFF));
    EXPECT_THROW(ZipArchiveWriter::checkLimits(0x100000000ull, 1, 1), AppError);
    EXPECT_THROW(ZipArchiveWriter::checkLimits(100, 0x10000, 1), AppError);
    EXPECT_THROW(ZipArchiveWriter::checkLimits(100, 1, 0x10000), AppError);

    ZipArchiveWriter writer;
    writer.add(QString(0xFFFF, QLatin1Char('n')), "x");
    // Kept to show that a refused add leaves the archive as it was.
    const QByteArray before = writer.finish();
    try {
        // One byte more than a 16-bit name length can hold.
        writer.add(QString(0x10000, QLatin1Char('n')), "x");
        FAIL() << "a 65,536-byte name was written";
    } catch (const AppError &error) {
        // The refusal surfaces as the DOCX export failure.
        EXPECT_EQ(error, AppError::exportFailed(QStringLiteral("DOCX")));
    }
    EXPECT_EQ(writer.finish(), before);
}

TEST_F(ZipArchiveWriterTest, TheEntryPastSixtyFiveThousandIsRefused)
{
    ZipArchiveWriter writer;
    // 0xFFFF = 65,535 entries, the most a 16-bit entry count can record; Date(0) gives each the
    // same timestamp.
    for (int entry = 0; entry < 0xFFFF; ++entry)
        writer.add(QString::number(entry), QByteArray(), Date(0));
    const QByteArray full = writer.finish();
    // With no archive comment the end record is the last 22 bytes, and its total entry count lies
    // 12 bytes before the end.
    EXPECT_EQ(read16(full, full.size() - 12), 0xFFFF);
    EXPECT_THROW(writer.add(QStringLiteral("one more"), QByteArray()), AppError);
    EXPECT_EQ(writer.finish(), full);
}

TEST_F(ZipArchiveWriterTest, OutsideReadersAcceptTheArchive)
{
    // 1 MiB of bytes from a fixed seed, so every run writes the same archive.
    QByteArray random(1 << 20, Qt::Uninitialized);
    QRandomGenerator generator(19);
    // fillRange writes whole quint32 words, size / 4 of them, which fills all 1 << 20 bytes.
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    ZipArchiveWriter writer;
    writer.add(QStringLiteral("empty.txt"), QByteArray());
    writer.add(QStringLiteral("폴더/한글 이름.txt"), QStringLiteral("안녕하세요").toUtf8());
    writer.add(QStringLiteral("random.bin"), random);

    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("archive.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writer.finish());
    file.close();

    // unzip -t checks every entry's data against its CRC and exits 0 only when all pass.
    const ToolResult unzip = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.output.toStdString();

    // The script prints, per entry, the name's raw bytes in hex, the data length and its first 15
    // bytes in hex; encoding back to cp437 recovers the bytes the writer stored.
    const char script[] = R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    assert archive.testzip() is None
    for info in archive.infolist():
        data = archive.read(info)
        # Without the UTF-8 flag Python reads names as code page 437.
        print(info.filename.encode('cp437').hex(), len(data), data[:15].hex())
)PY";
    const ToolResult python =
        runTool(debianPython, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    ASSERT_EQ(python.exitCode, 0) << python.errors.toStdString();
    const QList<QByteArray> lines = python.output.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    // An empty entry prints nothing after its length, which leaves the trailing space.
    EXPECT_EQ(lines[0], QByteArray("empty.txt").toHex() + " 0 ");
    // 안녕하세요 is five syllables of three UTF-8 bytes each, so its length is 15 and the whole text
    // appears.
    EXPECT_EQ(lines[1], QStringLiteral("폴더/한글 이름.txt").toUtf8().toHex() + " 15 " +
                            QStringLiteral("안녕하세요").toUtf8().toHex());
    EXPECT_EQ(lines[2], QByteArray("random.bin").toHex() + " 1048576 " + random.first(15).toHex());
}

} // namespace
} // namespace mossleaf
