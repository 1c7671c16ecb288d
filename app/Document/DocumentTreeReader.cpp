/*
 * Reads a stored editor document from the JSON token stream in m_reader into an EditorDocument: a
 * tree of nodes, each with optional attributes, child nodes, text and marks. Nesting of nodes and
 * of attribute values is capped by the EditorDocument limits, and each read function throws
 * dataCorrupted when a required member is missing or nesting goes too deep.
 */
#include "Document/DocumentTreeReader.h"

#include "Document/JSONCodingError.h"

namespace mossleaf {

EditorDocument
DocumentTreeReader::readDocument(const std::function<bool(const QString &key)> &readOther)
{
    EditorDocument document;
    bool hasSchemaVersion = false;
    bool hasType = false;
    bool hasContent = false;
    QString key;
    m_reader.beginObject();
    // A repeated key is read again, and the last value wins.
    while (m_reader.nextMember(key)) {
        if (key == u"schemaVersion") {
            document.schemaVersion = m_reader.readInteger();
            hasSchemaVersion = true;
        } else if (key == u"type") {
            document.type = m_reader.readString();
            hasType = true;
        } else if (key == u"content") {
            // Top-level nodes are level 1, and each level of content adds one.
            document.content = readNodes(1);
            hasContent = true;
        } else if (!readOther || !readOther(key)) {
            m_reader.skipValue();
        }
    }
    if (!hasSchemaVersion || !hasType || !hasContent) {
        throw JSONCodingError::dataCorrupted(
            QStringLiteral("Document without schemaVersion, type or content"));
    }
    return document;
}

QList<EditorNode> DocumentTreeReader::readNodes(int level)
{
    QList<EditorNode> nodes;
    m_reader.beginArray();
    while (m_reader.nextElement())
        nodes.append(readNode(level));
    return nodes;
}

EditorNode DocumentTreeReader::readNode(int level)
{
    // Checked before the node's own object is read, so a node one level too deep fails at once.
    if (level > EditorDocument::maximumNodeDepth)
        throw JSONCodingError::dataCorrupted(QStringLiteral("Nodes nested too deeply"));
    EditorNode node{QString()};
    bool hasType = false;
    QString key;
    m_reader.beginObject();
    while (m_reader.nextMember(key)) {
        if (key == u"type") {
            node.type = m_reader.readString();
            hasType = true;
        } else if (key == u"attrs") {
            // The reset first means a null, or a second null after a value, leaves the member
            // absent.
            node.attrs.reset();
            if (!m_reader.skipNull())
                node.attrs = readObject(1);
        } else if (key == u"content") {
            node.content.reset();
            if (!m_reader.skipNull())
                node.content = readNodes(level + 1);
        } else if (key == u"text") {
            node.text.reset();
            if (!m_reader.skipNull())
                node.text = m_reader.readString();
        } else if (key == u"marks") {
            node.marks.reset();
            if (!m_reader.skipNull()) {
                QList<EditorMark> marks;
                m_reader.beginArray();
                while (m_reader.nextElement())
                    marks.append(readMark());
                node.marks = std::move(marks);
            }
        } else {
            m_reader.skipValue();
        }
    }
    if (!hasType)
        throw JSONCodingError::dataCorrupted(QStringLiteral("Node without a type"));
    return node;
}

EditorMark DocumentTreeReader::readMark()
{
    EditorMark mark{QString()};
    bool hasType = false;
    QString key;
    m_reader.beginObject();
    while (m_reader.nextMember(key)) {
        if (key == u"type") {
            mark.type = m_reader.readString();
            hasType = true;
        } else if (key == u"attrs") {
            mark.attrs.reset();
            if (!m_reader.skipNull())
                mark.attrs = readObject(1);
        } else {
            m_reader.skipValue();
        }
    }
    if (!hasType)
        throw JSONCodingError::dataCorrupted(QStringLiteral("Mark without a type"));
    return mark;
}

JSONObject DocumentTreeReader::readObject(int depth)
{
    // Depth counts every object and array in the attributes. For attrs {"a":{"b":[1]}}, attrs is
    // depth 1, the inner object depth 2 and the array depth 3.
    if (depth > EditorDocument::maximumValueDepth)
        throw JSONCodingError::dataCorrupted(QStringLiteral("Attribute values nested too deeply"));
    JSONObject object;
    QString key;
    m_reader.beginObject();
    while (m_reader.nextMember(key))
        object.insert(key, readValue(depth + 1));
    return object;
}

JSONValue DocumentTreeReader::readValue(int depth)
{
    switch (m_reader.peek()) {
    case JSONReader::Token::null:
        m_reader.skipNull();
        return JSONValue();
    case JSONReader::Token::boolean:
        return JSONValue(m_reader.readBool());
    case JSONReader::Token::number:
        return JSONValue(m_reader.readNumber());
    case JSONReader::Token::string:
        return JSONValue(m_reader.readString());
    case JSONReader::Token::object:
        return JSONValue(readObject(depth));
    case JSONReader::Token::array: {
        // Arrays do not go through readObject, so the same limit is checked here.
        if (depth > EditorDocument::maximumValueDepth)
            throw JSONCodingError::dataCorrupted(
                QStringLiteral("Attribute values nested too deeply"));
        JSONArray array;
        m_reader.beginArray();
        while (m_reader.nextElement())
            array.append(readValue(depth + 1));
        return JSONValue(std::move(array));
    }
    }
    // Reached only if peek returns a token outside the six cases above.
    Q_UNREACHABLE();
}

} // namespace mossleaf
