/*
 * Constructors for a mark built from a raw type string, or from a declared kind stored as its raw
 * string.
 */
#include "Document/EditorMark.h"

namespace mossleaf {

EditorMark::EditorMark(QString type, std::optional<JSONObject> attrs)
    : type(std::move(type)), attrs(std::move(attrs))
{
}

EditorMark::EditorMark(EditorMarkType type, std::optional<JSONObject> attrs)
    : type(toString(type)), attrs(std::move(attrs))
{
}

} // namespace mossleaf
