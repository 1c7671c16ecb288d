#pragma once

#include "Document/EditorNode.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mossleaf {

// The body of a text note. Its JSON form (jsonData / decode) is what is stored, sent to the
// editor page, exported and synced.
struct EditorDocument
{
    static constexpr qint64 currentSchemaVersion = 1;
    // Deepest node level that reads and writes; top-level nodes are level 1.
    static constexpr int maximumNodeDepth = 512;
    // Deepest nesting of objects and arrays inside one attribute value.
    static constexpr int maximumValueDepth = 512;

    explicit EditorDocument(QList<EditorNode> content = {});
    EditorDocument(qint64 schemaVersion, QList<EditorNode> content);

    // One paragraph per line; only U+000A ends a line.
    static EditorDocument fromPlainText(const QString &plainText);

    // Reads the document JSON; throws JSONCodingError and yields no partial document.
    static EditorDocument decode(const QByteArray &data);

    // The exact bytes: sorted keys, no whitespace, "/" escaped, integral numbers without a
    // fraction. Throws JSONCodingError on a number that is not finite or on a tree nested deeper
    // than decode accepts.
    QByteArray jsonData() const;

    // The plain texts of the top-level nodes joined with line feeds.
    QString plainText() const;

    bool operator==(const EditorDocument &other) const = default;

    qint64 schemaVersion = currentSchemaVersion;
    QString type = QStringLiteral("doc");
    QList<EditorNode> content;
};

} // namespace mossleaf
