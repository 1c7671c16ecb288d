/*
 * Builds the bytes of a DOCX file for one note. The main document part is put together as UTF-8
 * from the fixed opening, the optional title, date and author paragraphs, one rendered block per
 * top-level node, the builder's closing XML and the fixed closing. Every part then goes into a
 * ZipArchiveWriter under a single timestamp, and finish() returns the archive. The builder is
 * asked for numbering and relationship XML only after every block and closingXML have passed
 * through it.
 */
#include "Features/Export/DocxExporter.h"

#include "Document/EditorDocument.h"
#include "Features/Export/DateFormatting.h"
#include "Features/Export/DocxBodyBuilder.h"
#include "Features/Export/DocxTemplates.h"
#include "Features/Export/ZipArchiveWriter.h"

namespace mossleaf {

QByteArray DocxExporter::exportNote(const QString &title, const EditorDocument &document,
                                    const std::optional<Note> &note, const ExportOptions &options)
{
    // The main part is the bulk of the package: it is built as UTF-8 piece by piece, so that
    // no whole copy of it is held in UTF-16 as well.
    DocxBodyBuilder builder(options);
    // Both templates are Latin-1 literals of plain ASCII, so their raw bytes are already valid
    // UTF-8 and can be copied in without conversion.
    const QLatin1String opening = DocxTemplates::documentOpening;
    const QLatin1String closing = DocxTemplates::documentClosing;
    QByteArray mainPart(opening.data(), opening.size());
    if (options.includeTitle && !title.isEmpty())
        mainPart += DocxBodyBuilder::titleParagraph(title).toUtf8();
    // Dates need both the option and a stored note; an export without a note gets no date line
    // even when dates are asked for.
    if (options.includeDates && note) {
        mainPart += DocxBodyBuilder::subtitleParagraph(
                        QStringLiteral("생성: ") + DateFormatting::format(note->createdAt) +
                        QStringLiteral("  ·  수정: ") + DateFormatting::format(note->updatedAt))
                        .toUtf8();
    }
    // The author line depends only on a non-empty author, not on includeTitle.
    if (!options.author.isEmpty()) {
        mainPart += DocxBodyBuilder::subtitleParagraph(QStringLiteral("작성자: ") + options.author)
                        .toUtf8();
    }
    for (const EditorNode &node : document.content)
        mainPart += builder.renderBlock(node).toUtf8();
    mainPart += builder.closingXML().toUtf8();
    mainPart.append(closing.data(), closing.size());

    // One moment stamps every ZIP entry and both core-property times, so all of them agree.
    const Date now = Date::now();
    ZipArchiveWriter archive;
    archive.add(QStringLiteral("[Content_Types].xml"), DocxTemplates::contentTypes().toUtf8(), now);
    archive.add(QStringLiteral("_rels/.rels"), DocxTemplates::rootRelationships().toUtf8(), now);
    archive.add(QStringLiteral("docProps/core.xml"),
                DocxTemplates::coreProperties(title, options.author, now.toIso8601()).toUtf8(),
                now);
    archive.add(QStringLiteral("docProps/app.xml"), DocxTemplates::appProperties().toUtf8(), now);
    archive.add(QStringLiteral("word/styles.xml"), DocxTemplates::styles().toUtf8(), now);
    archive.add(QStringLiteral("word/numbering.xml"), builder.numberingXML().toUtf8(), now);
    archive.add(QStringLiteral("word/_rels/document.xml.rels"),
                builder.documentRelationshipsXML().toUtf8(), now);
    // The main part is the last entry and is the only one already in UTF-8.
    archive.add(QStringLiteral("word/document.xml"), mainPart, now);
    return archive.finish();
}

} // namespace mossleaf
