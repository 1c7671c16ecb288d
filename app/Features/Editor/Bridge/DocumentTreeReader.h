#pragma once

#include "Features/Editor/Bridge/EditorMark.h"
#include "Features/Editor/Bridge/EditorNode.h"
#include "Features/Editor/Bridge/JSONReader.h"
#include "Features/Editor/Bridge/JSONValue.h"

#include <QList>

namespace mossleaf {

// Reads nodes, marks and attribute values from a JSONReader under the document's reading rules:
// required "type", optional fields absent when missing or null, unknown keys skipped, a wrong
// kind fails. Nesting beyond the document's depth limits fails instead of recursing further.
class DocumentTreeReader
{
public:
    explicit DocumentTreeReader(JSONReader &reader) : m_reader(reader) {}

    // An array of nodes; level is the node level of its elements (1 for top-level nodes).
    QList<EditorNode> readNodes(int level);
    EditorNode readNode(int level);
    EditorMark readMark();
    JSONObject readObject(int depth);
    JSONValue readValue(int depth);

private:
    JSONReader &m_reader;
};

} // namespace mossleaf
