/*
 * Resolves a MIME type name from the system MIME database, trying the format's identifier first
 * and then a file name made from its extension.
 */
#include "Features/Export/ExportContentType.h"

#include <QMimeDatabase>

namespace mossleaf {

QString exportContentType(const QString &identifier, const QString &extension)
{
    const QMimeDatabase database;
    const QMimeType named = database.mimeTypeForName(identifier);
    if (named.isValid())
        return named.name();
    // MatchExtension looks only at the name, so no file is opened and the made-up name need not
    // exist.
    return database
        .mimeTypeForFile(QStringLiteral("export.") + extension, QMimeDatabase::MatchExtension)
        .name();
}

QString exportContentType(ExportFormat format)
{
    return exportContentType(contentTypeIdentifier(format), fileExtension(format));
}

} // namespace mossleaf
