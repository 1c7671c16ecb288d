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
    DocxBodyBuilder builder(options);
    QString body;
    if (options.includeTitle && !title.isEmpty())
        body += DocxBodyBuilder::titleParagraph(title);
    if (options.includeDates && note) {
        body += DocxBodyBuilder::subtitleParagraph(
            QStringLiteral("생성: ") + DateFormatting::format(note->createdAt) +
            QStringLiteral("  ·  수정: ") + DateFormatting::format(note->updatedAt));
    }
    if (!options.author.isEmpty())
        body += DocxBodyBuilder::subtitleParagraph(QStringLiteral("작성자: ") + options.author);
    for (const EditorNode &node : document.content)
        body += builder.renderBlock(node);
    body += builder.closingXML();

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
    archive.add(QStringLiteral("word/document.xml"), DocxTemplates::document(body).toUtf8(), now);
    return archive.finish();
}

} // namespace mossleaf
