#pragma once

#include "Document/EditorDocument.h"
#include "Document/EditorMark.h"
#include "Document/EditorNode.h"
#include "Document/JSONReader.h"
#include "Document/JSONValue.h"

#include <QList>

#include <functional>

namespace mossleaf {

// Reads a document, its nodes, marks and attribute values from a JSONReader under its rules:
// required "type", optional fields absent when missing or null, unknown keys skipped, a wrong
// kind fails. Nesting beyond the document's depth limits fails instead of recursing further.
class DocumentTreeReader
{
public:
    explicit DocumentTreeReader(JSONReader &reader) : m_reader(reader) {}

    // A document object, whose "schemaVersion", "type" and "content" are required. A member
    // of another key goes to readOther, which reads its value and returns true, or returns false
    // to have it skipped.
    EditorDocument readDocument(const std::function<bool(const QString &key)> &readOther = {});

private:
    // An array of nodes; level is the node level of its elements (1 for top-level nodes).
    QList<EditorNode> readNodes(int level);
    EditorNode readNode(int level);
    EditorMark readMark();
    JSONObject readObject(int depth);
    JSONValue readValue(int depth);

    JSONReader &m_reader;
};

} // namespace mossleaf
