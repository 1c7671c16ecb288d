/*
 * Builds, encodes, decodes and flattens documents. decode runs a DocumentTreeReader over a
 * JSONReader and then requires the input to end. jsonData writes the three document keys in
 * alphabetical order around a DocumentTreeWriter. plainText joins the plain texts of the top-level
 * nodes.
 */
#include "Document/EditorDocument.h"

#include "Document/DocumentTreeReader.h"
#include "Document/DocumentTreeWriter.h"
#include "Document/JSONReader.h"
#include "Document/JSONWriter.h"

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
    // Empty parts are kept, so "a\n" gives two paragraphs: "a" and an empty one.
    for (const QString &line : plainText.split(u'\n'))
        paragraphs.append(EditorNode::paragraph(line));
    return EditorDocument(currentSchemaVersion, std::move(paragraphs));
}

EditorDocument EditorDocument::decode(const QByteArray &data)
{
    JSONReader reader(data);
    EditorDocument document = DocumentTreeReader(reader).readDocument();
    // finish fails on anything but whitespace after the object, so trailing data makes the whole
    // decode throw.
    reader.finish();
    return document;
}

QByteArray EditorDocument::jsonData() const
{
    JSONWriter writer(256);
    // content, schemaVersion, type is the alphabetical order of the three keys.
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
    // This undoes fromPlainText: "a\nb" becomes paragraphs with plain texts "a" and "b", which
    // join back to "a\nb".
    for (const EditorNode &node : content) {
        if (!first)
            out += u'\n';
        first = false;
        out += node.plainText();
    }
    return out;
}

} // namespace mossleaf
