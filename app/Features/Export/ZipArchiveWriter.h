#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

namespace mossleaf {

// Builds a ZIP archive of stored (uncompressed) entries in memory. An entry that would take
// the archive past what its 32-bit and 16-bit fields can describe is refused, never wrapped.
class ZipArchiveWriter
{
public:
    static constexpr quint64 maximumArchiveBytes = 0xFFFFFFFFu;
    static constexpr qsizetype maximumEntries = 0xFFFF;
    static constexpr qsizetype maximumNameBytes = 0xFFFF;

    // Appends one entry named by the UTF-8 bytes of path. Throws AppError::exportFailed("DOCX")
    // (the DOCX package is the one archive written) when a limit would be passed; the writer
    // is then unchanged.
    void add(const QString &path, const QByteArray &data, Date modificationDate = Date::now());
    // The whole archive; the writer itself is unchanged.
    QByteArray finish() const;

    // The refusal of add, for an archive that would finish at archiveBytes after adding an
    // entry with a name of nameBytes as entry number entryCount.
    static void checkLimits(quint64 archiveBytes, qsizetype entryCount, qsizetype nameBytes);
    // The MS-DOS time and date (in that order) of a moment in the local time zone.
    static std::pair<std::uint16_t, std::uint16_t> dosDateTime(Date date);

private:
    struct Entry
    {
        QByteArray name;
        quint32 byteCount = 0;
        std::uint32_t crc32 = 0;
        quint32 localHeaderOffset = 0;
        std::uint16_t dosTime = 0;
        std::uint16_t dosDate = 0;
    };

    static void appendSharedFields(QByteArray &buffer, const Entry &entry);

    QByteArray m_body;
    QList<Entry> m_entries;
    quint64 m_centralDirectoryBytes = 0;
};

} // namespace mossleaf
