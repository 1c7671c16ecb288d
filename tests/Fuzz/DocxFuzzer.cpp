/*
 * Fuzz entry for libFuzzer that builds the DOCX parts from a decoded document. The first byte
 * chooses the export options, and the rest is document JSON. Slices of that JSON become the code
 * font and the titles, so arbitrary text reaches the XML. Each generated part must parse as XML,
 * and the full export must begin with a ZIP signature; otherwise the run aborts.
 */
#include "Document/EditorDocument.h"
#include "Document/JSONCodingError.h"
#include "Features/Export/DocxBodyBuilder.h"
#include "Features/Export/DocxExporter.h"
#include "Features/Export/DocxTemplates.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace mossleaf;

namespace {

// Every part of the package must parse, whatever the document holds.
void requireWellFormed(const QString &part, const char *name)
{
    QXmlStreamReader reader(part);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        std::fprintf(stderr, "%s is not well-formed: %s\n", name, qPrintable(reader.errorString()));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // An empty input has no flags byte, so it is skipped.
    if (size < 1)
        return 0;
    // The first byte picks the options the body depends on; the rest is the document JSON.
    const std::uint8_t flags = data[0];
    const QByteArray json(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    EditorDocument document;
    try {
        // Input that does not decode as a document ends the run quietly. Only documents that
        // decode reach the exporter.
        document = EditorDocument::decode(json);
    } catch (const JSONCodingError &) {
        return 0;
    }
    // Bit 0 sets line numbers, bits 1–2 and 3–4 pick page size and margins modulo 3, and bits 5
    // and 6 set header/footer and table borders. For example, 0x2B sets line numbers, page size 21
    // % 3 = 0, margins 5 % 3 = 2, and header/footer.
    const ExportOptions options{.codeBlockLineNumbers = bool(flags & 1),
                                .pageSize = ExportPageSize((flags >> 1) % 3),
                                .margins = ExportMargins((flags >> 3) % 3),
                                .includeHeaderFooter = bool(flags & 0x20),
                                .codeFont = QString::fromUtf8(json.left(8)),
                                .showTableBorders = bool(flags & 0x40)};

    DocxBodyBuilder builder(options);
    // Raw slices of the input become the title, and below that the core properties title and
    // author. Text that may be invalid UTF-8 or full of markup then reaches each template.
    QString body = DocxBodyBuilder::titleParagraph(QString::fromUtf8(json.right(12)));
    for (const EditorNode &node : document.content)
        body += builder.renderBlock(node);
    body += builder.closingXML();
    // The body is checked inside the same opening and closing template text that the document part
    // is built from.
    requireWellFormed(DocxTemplates::documentOpening + body + DocxTemplates::documentClosing,
                      "word/document.xml");
    requireWellFormed(builder.numberingXML(), "word/numbering.xml");
    requireWellFormed(builder.documentRelationshipsXML(), "word/_rels/document.xml.rels");
    requireWellFormed(DocxTemplates::coreProperties(QString::fromUtf8(json.left(16)),
                                                    options.codeFont, QStringLiteral("now")),
                      "docProps/core.xml");

    const QByteArray package = DocxExporter::exportNote(QString(), document, std::nullopt, options);
    // "PK\x03\x04" is the ZIP local file header signature that a DOCX package starts with.
    if (!package.startsWith("PK\x03\x04")) {
        std::fprintf(stderr, "the package is not a ZIP archive\n");
        std::abort();
    }
    return 0;
}
