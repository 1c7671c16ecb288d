#pragma once

#include "Document/EditorMark.h"
#include "Document/EditorNodeType.h"
#include "Document/JSONValue.h"

#include <QList>
#include <QString>

#include <optional>

namespace mossleaf {

// One node of a document tree. The type is free text; nothing checks that the fields fit it.
// Absent and empty optional fields are different states and both survive a round trip.
struct EditorNode
{
    explicit EditorNode(QString type, std::optional<JSONObject> attrs = std::nullopt,
                        std::optional<QList<EditorNode>> content = std::nullopt,
                        std::optional<QString> text = std::nullopt,
                        std::optional<QList<EditorMark>> marks = std::nullopt);
    explicit EditorNode(EditorNodeType type, std::optional<JSONObject> attrs = std::nullopt,
                        std::optional<QList<EditorNode>> content = std::nullopt,
                        std::optional<QString> text = std::nullopt,
                        std::optional<QList<EditorMark>> marks = std::nullopt);
    EditorNode(const EditorNode &other) = default;
    EditorNode(EditorNode &&other) noexcept = default;
    EditorNode &operator=(const EditorNode &other) = default;
    EditorNode &operator=(EditorNode &&other) noexcept = default;
    // Iterative, so that dropping a deeply nested tree cannot exhaust the stack.
    ~EditorNode();

    // A text run: type "text", the text and the marks, no attributes and no children.
    static EditorNode textNode(QString text, std::optional<QList<EditorMark>> marks = std::nullopt);
    // A "paragraph" holding one unmarked text run, or an empty (present) children list for an
    // empty text.
    static EditorNode paragraph(const QString &text);

    // The plain text of this node: its text if present, else its children's plain texts joined
    // with nothing for a "paragraph" and with a line feed for any other type.
    QString plainText() const;

    // Field by field; iterative over the children.
    bool operator==(const EditorNode &other) const;

    QString type;
    std::optional<JSONObject> attrs;
    std::optional<QList<EditorNode>> content;
    std::optional<QString> text;
    std::optional<QList<EditorMark>> marks;
};

} // namespace mossleaf
