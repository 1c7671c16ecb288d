/*
 * Converts NoteSource to its stored raw string and back through one constant table, which also
 * supplies the list of all three cases.
 */
#include "Storage/NoteSource.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<NoteSource, 3> table({{
    {NoteSource::local, u"local"},
    {NoteSource::oneDrive, u"oneDrive"},
    {NoteSource::importedAppleNotes, u"importedAppleNotes"},
}});

} // namespace

QString toString(NoteSource value)
{
    return table.toString(value);
}

std::optional<NoteSource> noteSourceFromString(QStringView text)
{
    return table.fromString(text);
}

QList<NoteSource> allNoteSources()
{
    return table.allCases();
}

} // namespace mossleaf
