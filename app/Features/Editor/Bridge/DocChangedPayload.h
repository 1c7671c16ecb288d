#pragma once

#include "Document/EditorDocument.h"
#include "Document/EditorNode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace mossleaf {

// Payload of "docChanged": the whole document after a change, with the page's plain text.
struct DocChangedPayload
{
    qint64 schemaVersion = 0;
    QString type;
    QList<EditorNode> content;
    QString plainText;
    // The number of the loaded document the change belongs to, as the page echoes it.
    std::optional<quint64> load;

    // Reads the payload's JSON text; throws JSONCodingError.
    static DocChangedPayload decode(const QByteArray &json);

    // The reported document; its type is always "doc", whatever the payload's type says.
    EditorDocument document() const;
};

} // namespace mossleaf
