#pragma once

#include "Features/Export/ExportOptions.h"
#include "Storage/Note.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mossleaf {

struct EditorDocument;
struct EditorNode;

// A note as GitHub-flavoured Markdown. Formatting Markdown has no syntax for is dropped; text is
// written unescaped, except "|" in table cells; code keeps fences and backtick runs long enough
// that nothing inside closes them.
class MarkdownExporter
{
public:
    MarkdownExporter() = delete;

    // Reads includeTitle, includeDates and codeBlockLineNumbers of the options.
    static QString exportNote(const QString &title, const EditorDocument &document,
                              const std::optional<Note> &note, const ExportOptions &options);

    static QString renderInline(const EditorNode &node);
    static QString numberedCodeLine(qsizetype index, const QString &line, qsizetype width);

private:
    static QStringList renderBlock(const EditorNode &node, const ExportOptions &options);
    static QStringList renderBlocks(const EditorNode &node, const ExportOptions &options);
    static QStringList renderListItem(const EditorNode &item, const QString &marker,
                                      qsizetype indent, const ExportOptions &options);
    static QString inlineText(const EditorNode &node);
    static QStringList renderCodeBlock(const EditorNode &node, const ExportOptions &options);
    static QStringList renderTable(const EditorNode &table);
    static QString tableRow(const QStringList &cells);
    static QString cellText(const EditorNode &cell);
};

} // namespace mossleaf
