/*
 * Writes a ZIP archive of stored entries in two phases. add appends a local header, the name and
 * the raw data to m_body at once, and keeps an Entry with what the central directory will need.
 * finish copies the body, then writes one central header per entry and the end record.
 * m_centralDirectoryBytes tracks the directory size as entries arrive, so add can check the
 * finished archive's size before changing anything; every multi-byte field is little-endian.
 */
#include "Features/Export/ZipArchiveWriter.h"

#include "Features/Export/CRC32.h"
#include "Storage/AppError.h"

#include <QtEndian>

namespace mossleaf {

namespace {

// Fixed sizes of the local header, central header and end record, not counting the name.
constexpr quint64 localHeaderBytes = 30;
constexpr quint64 centralHeaderBytes = 46;
constexpr quint64 endRecordBytes = 22;

void append32(QByteArray &buffer, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    buffer.append(reinterpret_cast<const char *>(&little), 4);
}

void append16(QByteArray &buffer, quint16 value)
{
    const quint16 little = qToLittleEndian(value);
    buffer.append(reinterpret_cast<const char *>(&little), 2);
}

} // namespace

// The run of fields the local and the central header share: version needed, flags, method,
// time, date, CRC-32, both sizes, name length and extra field length.
void ZipArchiveWriter::appendSharedFields(QByteArray &buffer, const Entry &entry)
{
    // 20 is version 2.0; zero flags and method 0 mean stored, which is why both size fields below
    // are the data length.
    append16(buffer, 20);
    append16(buffer, 0);
    append16(buffer, 0);
    append16(buffer, entry.dosTime);
    append16(buffer, entry.dosDate);
    append32(buffer, entry.crc32);
    append32(buffer, entry.byteCount);
    append32(buffer, entry.byteCount);
    append16(buffer, quint16(entry.name.size()));
    append16(buffer, 0);
}

void ZipArchiveWriter::checkLimits(quint64 archiveBytes, qsizetype entryCount, qsizetype nameBytes)
{
    // Passing any one of the three limits refuses the entry.
    if (archiveBytes > maximumArchiveBytes || entryCount > maximumEntries ||
        nameBytes > maximumNameBytes)
        throw AppError::exportFailed(QStringLiteral("DOCX"));
}

std::pair<std::uint16_t, std::uint16_t> ZipArchiveWriter::dosDateTime(Date date)
{
    const QDateTime local = date.toDateTime().toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    // Years before 1980 clamp to offset 0, and seconds are stored halved, so 13:45:07 packs as 13
    // << 11 | 45 << 5 | 3.
    const int yearOffset = std::max(0, day.year() - 1980);
    const auto dosDate = std::uint16_t((yearOffset << 9) | (day.month() << 5) | day.day());
    const auto dosTime =
        std::uint16_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    return {dosTime, dosDate};
}

void ZipArchiveWriter::add(const QString &path, const QByteArray &data, Date modificationDate)
{
    Entry entry;
    entry.name = path.toUtf8();
    const quint64 nameBytes = quint64(entry.name.size());
    // Worked number: a first entry named "a.xml" (5 bytes) with 100 data bytes gives a finished
    // size of 0 + 30 + 5 + 100 + (46 + 5) + 22 = 208, and the directory size becomes 51.
    const quint64 centralDirectoryBytes = m_centralDirectoryBytes + centralHeaderBytes + nameBytes;
    checkLimits(quint64(m_body.size()) + localHeaderBytes + nameBytes + quint64(data.size()) +
                    centralDirectoryBytes + endRecordBytes,
                m_entries.size() + 1, entry.name.size());

    // Only reached after the check, so these 32-bit casts cannot wrap.
    entry.byteCount = quint32(data.size());
    entry.crc32 = CRC32::checksum(data);
    // Read before the header is appended, so the offset points at this entry's local header
    // signature.
    entry.localHeaderOffset = quint32(m_body.size());
    std::tie(entry.dosTime, entry.dosDate) = dosDateTime(modificationDate);

    m_body.reserve(m_body.size() + qsizetype(localHeaderBytes + nameBytes) + data.size());
    append32(m_body, 0x04034B50);
    appendSharedFields(m_body, entry);
    m_body.append(entry.name);
    m_body.append(data);
    m_entries.append(std::move(entry));
    // Committed last, after the check and every append.
    m_centralDirectoryBytes = centralDirectoryBytes;
}

QByteArray ZipArchiveWriter::finish() const
{
    QByteArray archive;
    archive.reserve(m_body.size() + qsizetype(m_centralDirectoryBytes + endRecordBytes));
    archive.append(m_body);
    const auto directoryOffset = quint32(m_body.size());
    for (const Entry &entry : m_entries) {
        append32(archive, 0x02014B50);
        // Version made by, the one field the central header has before the shared run.
        append16(archive, 20);
        appendSharedFields(archive, entry);
        // Comment length, disk number start and internal attributes, then the 32-bit external
        // attributes, all zero.
        append16(archive, 0);
        append16(archive, 0);
        append16(archive, 0);
        append32(archive, 0);
        append32(archive, entry.localHeaderOffset);
        archive.append(entry.name);
    }
    append32(archive, 0x06054B50);
    // This disk and the disk holding the directory are both 0, so the per-disk and total entry
    // counts match; the last field is the comment length.
    append16(archive, 0);
    append16(archive, 0);
    append16(archive, quint16(m_entries.size()));
    append16(archive, quint16(m_entries.size()));
    append32(archive, quint32(m_centralDirectoryBytes));
    append32(archive, directoryOffset);
    append16(archive, 0);
    return archive;
}

} // namespace mossleaf
