#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>

#include <utility>

namespace mossleaf {

// The fixed parts of a DOCX package and the builders of its variable ones, as exact text.
class DocxTemplates
{
public:
    DocxTemplates() = delete;

    static const QLatin1String hyperlinkRelationshipType;

    static const QString &contentTypes();
    static const QString &rootRelationships();
    static const QString &appProperties();
    static const QString &styles();
    // Title and creator are escaped here; both times are the given moment in UTC.
    static QString coreProperties(const QString &title, const QString &author,
                                  const QString &nowIso8601);
    // The main document part is the opening, the body text and the closing.
    static const QLatin1String documentOpening;
    static const QLatin1String documentClosing;
    // One (numId, abstractNumId) pair per numbering instance.
    static QString numbering(const QList<std::pair<qint64, qint64>> &entries);
    // The styles and numbering relationships, then the given hyperlink elements.
    static QString documentRelationships(const QString &hyperlinkElements);
};

} // namespace mossleaf
