#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// Where a note came from. Stored and exchanged as the raw string of its case.
enum class NoteSource { local, oneDrive, importedAppleNotes };

QString toString(NoteSource value);
// Exact match, letter case included; nullopt for any other text.
std::optional<NoteSource> noteSourceFromString(QStringView text);
QList<NoteSource> allNoteSources();

} // namespace mossleaf
