#pragma once

#include <QString>

#include <optional>

namespace mossleaf {

// Declared node kinds, named constants for building nodes. A stored node's type is free text and
// is never compared with these.
enum class EditorNodeType {
    doc,
    paragraph,
    heading1,
    heading2,
    heading3,
    heading4,
    heading5,
    heading6,
    bulletList,
    orderedList,
    checklist,
    listItem,
    blockquote,
    codeBlock,
    table,
    tableRow,
    tableCell,
    tableHeaderCell,
    horizontalRule,
    details,
    detailsSummary,
    detailsContent,
    image,
    fileAttachment,
};

QString toString(EditorNodeType type);
// Exact, case-sensitive match of a raw string.
std::optional<EditorNodeType> editorNodeTypeFromString(QStringView text);

} // namespace mossleaf
