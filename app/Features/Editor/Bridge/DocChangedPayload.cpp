/*
 * Decodes a docChanged payload. DocumentTreeReader reads the document's own fields, while a
 * callback takes the two extra keys, "load" and "plainText". The decoded document is then moved
 * into the payload's flat fields.
 */
#include "Features/Editor/Bridge/DocChangedPayload.h"

#include "Document/DocumentTreeReader.h"
#include "Document/JSONCodingError.h"
#include "Document/JSONReader.h"

namespace mossleaf {

DocChangedPayload DocChangedPayload::decode(const QByteArray &json)
{
    JSONReader reader(json);
    DocChangedPayload payload;
    bool hasPlainText = false;
    // The callback returns true when it has read the key's value itself, and false to leave the
    // key to the tree reader's own handling.
    EditorDocument document = DocumentTreeReader(reader).readDocument([&](const QString &key) {
        if (key == u"load") {
            const qint64 load = reader.readInteger();
            // The page's number is read as a signed integer, so only a negative value needs
            // rejecting before the cast to quint64.
            if (load < 0)
                throw JSONCodingError::dataCorrupted(QStringLiteral("negative load number"));
            payload.load = quint64(load);
            return true;
        }
        if (key != u"plainText")
            return false;
        payload.plainText = reader.readString();
        hasPlainText = true;
        return true;
    });
    reader.finish();
    // plainText is required. A missing load is not an error and leaves the optional empty.
    if (!hasPlainText)
        throw JSONCodingError::dataCorrupted(
            QStringLiteral("docChanged payload without plainText"));
    // The decoded document is discarded after this, so its type and content are moved rather than
    // copied.
    payload.schemaVersion = document.schemaVersion;
    payload.type = std::move(document.type);
    payload.content = std::move(document.content);
    return payload;
}

EditorDocument DocChangedPayload::document() const
{
    return EditorDocument(schemaVersion, content);
}

} // namespace mossleaf
