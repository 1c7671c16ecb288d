/*
 * Builds test document trees tersely. An empty mark list or attribute object is passed on as
 * std::nullopt, so leaving it out and passing it empty give the same node.
 */
#pragma once

#include "Document/EditorDocument.h"
#include "Document/EditorNode.h"

#include <QList>
#include <QString>

namespace mossleaf {

// Short forms for the document trees the export tests build.
inline EditorNode textRun(const QString &text, const QList<EditorMark> &marks = {})
{
    return EditorNode::textNode(text, marks.isEmpty() ? std::nullopt
                                                      : std::optional<QList<EditorMark>>(marks));
}

inline EditorNode block(const QString &type, const QList<EditorNode> &children = {},
                        const JSONObject &attrs = {})
{
    return EditorNode(type, attrs.isEmpty() ? std::nullopt : std::optional<JSONObject>(attrs),
                      children);
}

inline EditorNode paragraph(const QString &text)
{
    return EditorNode::paragraph(text);
}

// The same rule holds for marks: mark("bold") has no attributes at all, not an empty object.
inline EditorMark mark(const QString &type, const JSONObject &attrs = {})
{
    return EditorMark(type, attrs.isEmpty() ? std::nullopt : std::optional<JSONObject>(attrs));
}

} // namespace mossleaf
