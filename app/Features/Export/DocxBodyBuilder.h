#pragma once

#include "Features/Export/ExportOptions.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace mossleaf {

struct EditorNode;

// Turns the top-level nodes of a document into WordprocessingML body text, collecting the list
// numbering instances and hyperlink relationships the package then writes. One builder serves
// one export.
class DocxBodyBuilder
{
public:
    enum class ListKind { bullet, ordered };

    struct Relationship
    {
        QString id;
        QString target;

        bool operator==(const Relationship &) const = default;
    };

    // (numId, abstractNumId): abstract definition 0 is the bullet list, 1 the ordered one.
    using NumberingEntry = std::pair<qint64, qint64>;

    explicit DocxBodyBuilder(ExportOptions options);

    // Only "paragraph" and "heading" nodes take the prefix.
    QString renderBlock(const EditorNode &node,
                        const std::optional<QString> &prefix = std::nullopt);

    const QList<Relationship> &relationships() const { return m_relationships; }
    const QList<NumberingEntry> &numberingEntries() const { return m_numberingEntries; }

    static QString titleParagraph(const QString &text);
    static QString subtitleParagraph(const QString &text);
    // The optional product-name paragraph and the section properties.
    QString closingXML() const;
    QString numberingXML() const;
    QString documentRelationshipsXML() const;
    static QString relationshipElement(const Relationship &relationship);

    // Six hexadecimal digits of a "#RRGGBB", "#RGB" or "rgb(r, g, b)" colour; anything else is
    // no colour.
    static std::optional<QString> docxColor(const QString &colour);
    // A CSS size (pixels of 0.75 pt, whatever unit follows the number) in half-points, within
    // what Word accepts (2 to 3276); no size without a readable number.
    static std::optional<int> halfPoints(const QString &fontSize);

    qint64 contentWidthTwips() const;

private:
    QString paragraph(const QString &runs, const std::optional<QString> &prefix) const;
    QString inlineRuns(const EditorNode &node);
    QString renderInline(const EditorNode &node);
    qint64 allocateNumId(ListKind kind);
    QString renderList(const EditorNode &list, ListKind kind, std::optional<qint64> enclosingNumId,
                       int level);
    QString renderListItem(const EditorNode &item, qint64 numId, int level);
    QString renderTaskItem(const EditorNode &item);
    QString renderQuote(const EditorNode &quote);
    QString renderDetails(const EditorNode &details);
    QString renderCodeBlock(const EditorNode &node) const;
    QString renderTable(const EditorNode &table);
    QString addHyperlinkRelationship(const QString &target);

    ExportOptions m_options;
    QList<Relationship> m_relationships;
    qint64 m_nextRelIndex = 1;
    QList<NumberingEntry> m_numberingEntries;
    QHash<qint64, ListKind> m_numIdKinds;
    qint64 m_nextNumId = 1;
};

} // namespace mossleaf
