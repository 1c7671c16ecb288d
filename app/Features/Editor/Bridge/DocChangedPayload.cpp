#include "Features/Editor/Bridge/DocChangedPayload.h"

#include "Features/Editor/Bridge/DocumentTreeReader.h"
#include "Features/Editor/Bridge/JSONCodingError.h"
#include "Features/Editor/Bridge/JSONReader.h"

namespace mossleaf {

DocChangedPayload DocChangedPayload::decode(const QByteArray &json)
{
    JSONReader reader(json);
    DocChangedPayload payload;
    bool hasSchemaVersion = false;
    bool hasType = false;
    bool hasContent = false;
    bool hasPlainText = false;
    QString key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == u"schemaVersion") {
            payload.schemaVersion = reader.readInteger();
            hasSchemaVersion = true;
        } else if (key == u"type") {
            payload.type = reader.readString();
            hasType = true;
        } else if (key == u"content") {
            payload.content = DocumentTreeReader(reader).readNodes(1);
            hasContent = true;
        } else if (key == u"plainText") {
            payload.plainText = reader.readString();
            hasPlainText = true;
        } else {
            reader.skipValue();
        }
    }
    reader.finish();
    if (!hasSchemaVersion || !hasType || !hasContent || !hasPlainText)
        throw JSONCodingError::dataCorrupted(QStringLiteral("docChanged payload is incomplete"));
    return payload;
}

EditorDocument DocChangedPayload::document() const
{
    return EditorDocument(schemaVersion, content);
}

} // namespace mossleaf
