#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// Why a revision was taken. Stored and exchanged as the raw string of its case.
enum class NoteRevisionReason {
    periodicEdit,
    manualSnapshot,
    beforeLargeChange,
    beforeRestore,
    beforeLLMReplace,
    beforeExternalSync,
    beforeConflictResolution
};

QString toString(NoteRevisionReason value);
// Exact match, letter case included; nullopt for any other text.
std::optional<NoteRevisionReason> noteRevisionReasonFromString(QStringView text);
QList<NoteRevisionReason> allNoteRevisionReasons();

} // namespace mossleaf
