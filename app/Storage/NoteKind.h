#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// A rich-text note or a note that shows an SVG drawing. Stored and exchanged as the raw string of
// its case.
enum class NoteKind { text, diagram };

QString toString(NoteKind value);
// Exact match, letter case included; nullopt for any other text.
std::optional<NoteKind> noteKindFromString(QStringView text);
QList<NoteKind> allNoteKinds();

} // namespace mossleaf
