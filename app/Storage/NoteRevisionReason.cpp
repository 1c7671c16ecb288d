/*
 * Converts NoteRevisionReason to its stored raw string and back through one constant table, which
 * also supplies the list of all cases.
 */
#include "Storage/NoteRevisionReason.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// The count of seven matches the enum's seven cases; a new case needs both a row here and a larger
// count.
constexpr RawStringTable<NoteRevisionReason, 7> table({{
    {NoteRevisionReason::periodicEdit, u"periodicEdit"},
    {NoteRevisionReason::manualSnapshot, u"manualSnapshot"},
    {NoteRevisionReason::beforeLargeChange, u"beforeLargeChange"},
    {NoteRevisionReason::beforeRestore, u"beforeRestore"},
    {NoteRevisionReason::beforeLLMReplace, u"beforeLLMReplace"},
    {NoteRevisionReason::beforeExternalSync, u"beforeExternalSync"},
    {NoteRevisionReason::beforeConflictResolution, u"beforeConflictResolution"},
}});

} // namespace

QString toString(NoteRevisionReason value)
{
    return table.toString(value);
}

std::optional<NoteRevisionReason> noteRevisionReasonFromString(QStringView text)
{
    return table.fromString(text);
}

QList<NoteRevisionReason> allNoteRevisionReasons()
{
    return table.allCases();
}

} // namespace mossleaf
