/*
 * One inline mark: a free-text type and optional attributes, compared field by field.
 */
#pragma once

#include "Document/EditorMarkType.h"
#include "Document/JSONValue.h"

#include <QString>

#include <optional>

namespace mossleaf {

// One inline mark on a text node.
struct EditorMark
{
    explicit EditorMark(QString type, std::optional<JSONObject> attrs = std::nullopt);
    explicit EditorMark(EditorMarkType type, std::optional<JSONObject> attrs = std::nullopt);

    QString type;
    // When absent, no "attrs" key is written; an empty object writes "attrs":{}, and the two
    // compare unequal.
    std::optional<JSONObject> attrs;

    bool operator==(const EditorMark &other) const = default;
};

} // namespace mossleaf
