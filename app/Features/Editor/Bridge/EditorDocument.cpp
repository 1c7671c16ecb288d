/*
 * Builds, decodes and encodes the editor's document: a schema version, a type and a list of
 * top-level nodes. decode() walks the JSON object key by key and hands "content" to
 * DocumentTreeReader at node level 1. jsonData() writes the same three keys back through
 * DocumentTreeWriter. fromPlainText() and plainText() map between newline-separated lines and
 * top-level nodes.
 */
#include "Features/Editor/Bridge/EditorDocument.h"

#include "Features/Editor/Bridge/DocumentTreeReader.h"
#include "Features/Editor/Bridge/DocumentTreeWriter.h"
#include "Features/Editor/Bridge/JSONCodingError.h"
#include "Features/Editor/Bridge/JSONReader.h"
#include "Features/Editor/Bridge/JSONWriter.h"

namespace mossleaf {

EditorDocument::EditorDocument(QList<EditorNode> content) : content(std::move(content)) {}

EditorDocument::EditorDocument(qint64 schemaVersion, QList<EditorNode> content)
    : schemaVersion(schemaVersion), content(std::move(content))
{
}

EditorDocument EditorDocument::fromPlainText(const QString &plainText)
{
    // The empty text splits into one empty line, which gives the one empty paragraph.
    QList<EditorNode> paragraphs;
    // Each line becomes one paragraph, and a trailing newline adds an empty one. "a\nb" gives two
    // paragraphs, and "a\n" gives "a" and an empty paragraph.
    for (const QString &line : plainText.split(u'\n'))
        paragraphs.append(EditorNode::paragraph(line));
    return EditorDocument(currentSchemaVersion, std::move(paragraphs));
}

EditorDocument EditorDocument::decode(const QByteArray &data)
{
    JSONReader reader(data);
    EditorDocument document;
    bool hasSchemaVersion = false;
    bool hasType = false;
    bool hasContent = false;
    QString key;
    reader.beginObject();
    // A repeated key overwrites the earlier value, and unknown keys are skipped.
    while (reader.nextMember(key)) {
        if (key == u"schemaVersion") {
            document.schemaVersion = reader.readInteger();
            hasSchemaVersion = true;
        } else if (key == u"type") {
            document.type = reader.readString();
            hasType = true;
        } else if (key == u"content") {
            document.content = DocumentTreeReader(reader).readNodes(1);
            hasContent = true;
        } else {
            reader.skipValue();
        }
    }
    reader.finish();
    // All three keys are required. An empty content array still counts as present.
    if (!hasSchemaVersion || !hasType || !hasContent) {
        throw JSONCodingError::dataCorrupted(
            QStringLiteral("Document without schemaVersion, type or content"));
    }
    return document;
}

QByteArray EditorDocument::jsonData() const
{
    JSONWriter writer(256);
    // The keys are always written in the fixed order content, schemaVersion, type.
    writer.appendRaw("{\"content\":");
    DocumentTreeWriter(writer).writeNodes(content, 1);
    writer.appendRaw(",\"schemaVersion\":");
    writer.appendInteger(schemaVersion);
    writer.appendRaw(",\"type\":");
    writer.appendString(type);
    writer.appendRaw("}");
    return writer.take();
}

QString EditorDocument::plainText() const
{
    QString out;
    bool first = true;
    // Top-level nodes are joined with a single newline and no trailing one. Nodes "a" and "b" give
    // "a\nb"; empty content gives the empty string.
    for (const EditorNode &node : content) {
        if (!first)
            out += u'\n';
        first = false;
        out += node.plainText();
    }
    return out;
}

} // namespace mossleaf
