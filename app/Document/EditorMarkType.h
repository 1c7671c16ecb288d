#pragma once

#include <QString>

#include <optional>

namespace mossleaf {

// Declared mark kinds, named constants for building marks. A stored mark's type is free text.
enum class EditorMarkType {
    bold,
    italic,
    underline,
    strike,
    superscript,
    subscript_,
    textColor,
    highlight,
    fontSize,
    fontFamily,
    monospace,
    roman,
    link,
    code,
};

QString toString(EditorMarkType type);
// Exact, case-sensitive match of a raw string.
std::optional<EditorMarkType> editorMarkTypeFromString(QStringView text);

} // namespace mossleaf
