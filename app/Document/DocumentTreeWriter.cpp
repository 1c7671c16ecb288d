/*
 * Serializes a node tree by appending raw punctuation to a JSONWriter around the strings, numbers
 * and literals that the writer's own append methods produce. Nodes recurse through writeNodes and
 * writeNode with a node level, while attribute values recurse through writeObject and writeValue
 * with a separate depth counter; both start at 1 and are checked before a container's opening
 * bracket is written. Node and mark keys are emitted in a fixed alphabetical order, and attribute
 * keys follow the map's order. A throw leaves whatever was already appended in the writer.
 */
#include "Document/DocumentTreeWriter.h"

#include "Document/EditorDocument.h"
#include "Document/JSONCodingError.h"

namespace mossleaf {

// The level belongs to the elements, not to the array: a top-level call passes 1 and each nested
// "content" array passes its parent's level plus one. An empty list writes "[]".
void DocumentTreeWriter::writeNodes(const QList<EditorNode> &nodes, int level)
{
    m_writer.appendRaw("[");
    bool first = true;
    for (const EditorNode &node : nodes) {
        if (!first)
            m_writer.appendRaw(",");
        first = false;
        writeNode(node, level);
    }
    m_writer.appendRaw("]");
}

void DocumentTreeWriter::writeNode(const EditorNode &node, int level)
{
    // The check comes before "{" is written; with maximumNodeDepth 512, a node at level 513
    // throws.
    if (level > EditorDocument::maximumNodeDepth)
        throw JSONCodingError::invalidValue(QStringLiteral("Nodes nested too deeply"));
    // Keys go out as attrs, content, marks, text, type. Each optional one is written only when
    // present and carries a trailing comma, because "type" is always present and closes the
    // object. A present but empty list still writes "[]", which keeps absent and empty apart.
    m_writer.appendRaw("{");
    if (node.attrs) {
        m_writer.appendRaw("\"attrs\":");
        // Each attrs object starts a fresh value depth of 1, independent of the node's level.
        writeObject(*node.attrs, 1);
        m_writer.appendRaw(",");
    }
    if (node.content) {
        m_writer.appendRaw("\"content\":");
        writeNodes(*node.content, level + 1);
        m_writer.appendRaw(",");
    }
    if (node.marks) {
        m_writer.appendRaw("\"marks\":[");
        bool first = true;
        for (const EditorMark &mark : *node.marks) {
            if (!first)
                m_writer.appendRaw(",");
            first = false;
            writeMark(mark);
        }
        m_writer.appendRaw("],");
    }
    if (node.text) {
        m_writer.appendRaw("\"text\":");
        m_writer.appendString(*node.text);
        m_writer.appendRaw(",");
    }
    m_writer.appendRaw("\"type\":");
    m_writer.appendString(node.type);
    m_writer.appendRaw("}");
}

void DocumentTreeWriter::writeMark(const EditorMark &mark)
{
    // Same layout as a node: the optional "attrs" first, then the always-present "type".
    m_writer.appendRaw("{");
    if (mark.attrs) {
        m_writer.appendRaw("\"attrs\":");
        writeObject(*mark.attrs, 1);
        m_writer.appendRaw(",");
    }
    m_writer.appendRaw("\"type\":");
    m_writer.appendString(mark.type);
    m_writer.appendRaw("}");
}

void DocumentTreeWriter::writeObject(const JSONObject &object, int depth)
{
    // The top object of an attribute is depth 1, so a chain of nested objects and arrays that
    // reaches depth 513 throws before its opening brace.
    if (depth > EditorDocument::maximumValueDepth)
        throw JSONCodingError::invalidValue(QStringLiteral("Attribute values nested too deeply"));
    m_writer.appendRaw("{");
    bool first = true;
    // QMap iterates in ascending key order, which gives the sorted keys.
    for (auto entry = object.cbegin(); entry != object.cend(); ++entry) {
        if (!first)
            m_writer.appendRaw(",");
        first = false;
        m_writer.appendString(entry.key());
        m_writer.appendRaw(":");
        // Each member is passed depth + 1, the depth at which it is checked if it is a container;
        // scalars ignore the depth.
        writeValue(entry.value(), depth + 1);
    }
    m_writer.appendRaw("}");
}

void DocumentTreeWriter::writeValue(const JSONValue &value, int depth)
{
    switch (value.kind()) {
    case JSONValue::Kind::string:
        m_writer.appendString(*value.string());
        return;
    case JSONValue::Kind::number:
        m_writer.appendNumber(*value.number());
        return;
    case JSONValue::Kind::boolean:
        m_writer.appendBool(*value.boolean());
        return;
    case JSONValue::Kind::object:
        writeObject(*value.object(), depth);
        return;
    case JSONValue::Kind::array: {
        // Arrays check here because they have no writeObject of their own, and they use the same
        // depth an object in the same place would have.
        if (depth > EditorDocument::maximumValueDepth)
            throw JSONCodingError::invalidValue(
                QStringLiteral("Attribute values nested too deeply"));
        m_writer.appendRaw("[");
        bool first = true;
        for (const JSONValue &element : *value.array()) {
            if (!first)
                m_writer.appendRaw(",");
            first = false;
            writeValue(element, depth + 1);
        }
        m_writer.appendRaw("]");
        return;
    }
    case JSONValue::Kind::null:
        m_writer.appendNull();
        return;
    }
}

} // namespace mossleaf
