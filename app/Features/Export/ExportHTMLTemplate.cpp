/*
 * Wraps the editor's rendered body HTML in a standalone page. The stylesheet comes from editor.css
 * when it can be read. make() sets the theme on both html and body, writes an @page rule from the
 * page size and margins, adds optional title, date and author lines and an optional footer, and
 * places the body inside a ProseMirror div. Every note-derived text is escaped, while the body and
 * stylesheet go in as given.
 */
#include "Features/Export/ExportHTMLTemplate.h"

#include "Features/Export/DateFormatting.h"
#include "Storage/HTMLEscape.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace mossleaf {

namespace {

// The CSS @page size keywords for the three sizes.
QString pageSizeName(ExportPageSize size)
{
    switch (size) {
    case ExportPageSize::a4:
        return QStringLiteral("A4");
    case ExportPageSize::letter:
        return QStringLiteral("letter");
    case ExportPageSize::legal:
        return QStringLiteral("legal");
    }
    Q_UNREACHABLE();
}

} // namespace

// A missing folder, an unreadable file or invalid UTF-8 all give an empty string, so the page is
// still produced, only without editor styles.
QString ExportHTMLTemplate::readStylesheet(const std::optional<QString> &editorDirectory)
{
    if (!editorDirectory)
        return QString();
    QFile file(QDir(*editorDirectory).filePath(QStringLiteral("editor.css")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A stateful decoder is used so that invalid bytes can be detected with hasError(), rather
    // than being replaced without notice.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    return decoder.hasError() ? QString() : text;
}

QString ExportHTMLTemplate::make(const QString &title, const QString &bodyHTML,
                                 const std::optional<Note> &note, const ExportOptions &options,
                                 const QString &stylesheet)
{
    // The same theme word goes on both html and body, so the stylesheet's data-theme selectors
    // match at either level.
    const QString theme = isDark(options.theme) ? QStringLiteral("dark") : QStringLiteral("light");
    // Converts points to inches with one decimal: narrow 36 gives "0.5", normal 72 gives "1.0" and
    // wide 108 gives "1.5".
    const QString margin = QString::number(points(options.margins) / 72, 'f', 1);
    const QString documentTitle =
        HTMLEscape::escape(title.isEmpty() ? QStringLiteral("Mossleaf") : title);

    QString header;
    // The heading appears only when it is asked for and the title is non-empty; the head's title
    // element uses its own fallback instead.
    if (options.includeTitle && !title.isEmpty()) {
        header += QLatin1String("<h1 class=\"ml-export-title\">") + HTMLEscape::escape(title) +
                  QLatin1String("</h1>\n");
    }
    if (options.includeDates && note) {
        const QString dates = QStringLiteral("생성: ") + DateFormatting::format(note->createdAt) +
                              QStringLiteral("  ·  수정: ") +
                              DateFormatting::format(note->updatedAt);
        header += QLatin1String("<p class=\"ml-export-meta\">") + HTMLEscape::escape(dates) +
                  QLatin1String("</p>\n");
    }
    if (!options.author.isEmpty()) {
        header += QStringLiteral("<p class=\"ml-export-meta\">작성자: ") +
                  HTMLEscape::escape(options.author) + QLatin1String("</p>\n");
    }
    // With the option off, the footer is empty and nothing visible is added.
    const QString footer =
        options.includeHeaderFooter
            ? QStringLiteral("<footer class=\"ml-export-footer\">Mossleaf</footer>")
            : QString();

    // The page's own rules follow the inserted stylesheet, so they win over it at equal
    // specificity. The ProseMirror wrapper gives the editor's selectors the same structure they
    // match in the editor.
    return QLatin1String("<!doctype html>\n<html lang=\"ko\" data-theme=\"") + theme +
           QLatin1String("\">\n<head>\n<meta charset=\"utf-8\" />\n<title>") + documentTitle +
           QLatin1String("</title>\n<style>\n") + stylesheet + QLatin1String("\n@page { size: ") +
           pageSizeName(options.pageSize) + QLatin1String("; margin: ") + margin +
           QLatin1String(
               "in; }\nbody { padding: 28px 36px; }\n"
               ".ml-export-title { margin: 0 0 4px; }\n"
               ".ml-export-meta { color: var(--ml-text-secondary); font-size: 0.85em; margin: "
               "2px 0; }\n"
               ".ml-export-footer { margin-top: 24px; padding-top: 8px; border-top: 1px solid "
               "var(--ml-border); color: var(--ml-text-secondary); font-size: 0.8em; "
               "text-align: center; }\n"
               "</style>\n</head>\n<body data-theme=\"") +
           theme + QLatin1String("\">\n") + header +
           QLatin1String("\n<div class=\"ProseMirror\">\n") + bodyHTML +
           QLatin1String("\n</div>\n") + footer + QLatin1String("\n</body>\n</html>");
}

} // namespace mossleaf
