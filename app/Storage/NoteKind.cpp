/*
 * Converts NoteKind to its stored raw string and back through one constant table, which also lists
 * every case.
 */
#include "Storage/NoteKind.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

constexpr RawStringTable<NoteKind, 2> table({{
    {NoteKind::text, u"text"},
    {NoteKind::diagram, u"diagram"},
}});

} // namespace

QString toString(NoteKind value)
{
    return table.toString(value);
}

std::optional<NoteKind> noteKindFromString(QStringView text)
{
    return table.fromString(text);
}

QList<NoteKind> allNoteKinds()
{
    return table.allCases();
}

} // namespace mossleaf
