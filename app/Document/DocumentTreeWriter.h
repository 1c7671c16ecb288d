#pragma once

#include "Document/EditorMark.h"
#include "Document/EditorNode.h"
#include "Document/JSONValue.h"
#include "Document/JSONWriter.h"

#include <QList>

namespace mossleaf {

// Writes nodes, marks and attribute values with sorted keys, leaving absent fields out. A tree
// nested deeper than DocumentTreeReader accepts is refused, so every written document reads back.
class DocumentTreeWriter
{
public:
    explicit DocumentTreeWriter(JSONWriter &writer) : m_writer(writer) {}

    void writeNodes(const QList<EditorNode> &nodes, int level);

private:
    void writeNode(const EditorNode &node, int level);
    void writeMark(const EditorMark &mark);
    void writeObject(const JSONObject &object, int depth);
    void writeValue(const JSONValue &value, int depth);

    JSONWriter &m_writer;
};

} // namespace mossleaf
