/*
 * Builds the content of one export. A table maps each format to its writer, and exportNote picks
 * the writer, first rendering the standalone HTML page for the formats that need it. The page
 * comes from a fresh renderer made for each call, and its body is wrapped by ExportHTMLTemplate
 * before the writer gets it in its input. A missing writer or a failed page becomes exportFailed
 * naming the format, while a writer's own failure passes through unchanged.
 */
#include "Features/Export/ExportUseCase.h"

#include "Document/EditorDocument.h"
#include "Features/Export/BodyHTMLRenderer.h"
#include "Features/Export/DocxExporter.h"
#include "Features/Export/ExportHTMLTemplate.h"
#include "Features/Export/MarkdownExporter.h"
#include "Features/Export/PlainTextExporter.h"
#include "Features/Export/PooledExportWriter.h"
#include "Features/Export/RTFExporter.h"
#include "Storage/AppError.h"

namespace mossleaf {

namespace {

// Wraps one function of the input into a writer that every export using the table shares.
std::shared_ptr<const ExportWriter> pooled(PooledExportWriter::Work work)
{
    return std::make_shared<const PooledExportWriter>(std::move(work));
}

} // namespace

ExportUseCase::Writers ExportUseCase::coreWriters()
{
    // Each entry turns the input into bytes or a package. The HTML, RTF and RTFD entries read
    // input.pageHTML, which exportNote fills before calling them, and the table has no PDF entry.
    return {
        {ExportFormat::plainText, pooled([](const ExportInput &input) {
             return ExportOutput(PlainTextExporter::exportNote(input.title,
                                                               input.document.plainText(),
                                                               input.note, input.options)
                                     .toUtf8());
         })},
        {ExportFormat::markdown, pooled([](const ExportInput &input) {
             return ExportOutput(MarkdownExporter::exportNote(input.title, input.document,
                                                              input.note, input.options)
                                     .toUtf8());
         })},
        {ExportFormat::html,
         pooled([](const ExportInput &input) { return ExportOutput(input.pageHTML.toUtf8()); })},
        {ExportFormat::rtf, pooled([](const ExportInput &input) {
             return ExportOutput(RTFExporter::rtfData(input.pageHTML));
         })},
        {ExportFormat::rtfd, pooled([](const ExportInput &input) {
             return ExportOutput(RTFExporter::rtfdPackage(input.pageHTML));
         })},
        {ExportFormat::docx, pooled([](const ExportInput &input) {
             return ExportOutput(
                 DocxExporter::exportNote(input.title, input.document, input.note, input.options));
         })},
        {ExportFormat::json,
         pooled([](const ExportInput &input) { return ExportOutput(input.document.jsonData()); })},
    };
}

bool ExportUseCase::usesHTMLPage(ExportFormat format)
{
    switch (format) {
    case ExportFormat::html:
    case ExportFormat::rtf:
    case ExportFormat::rtfd:
    case ExportFormat::pdf:
        return true;
    case ExportFormat::plainText:
    case ExportFormat::markdown:
    case ExportFormat::docx:
    case ExportFormat::json:
        return false;
    }
    Q_UNREACHABLE();
}

ExportUseCase::ExportUseCase(RendererFactory renderers, std::optional<QString> editorDirectory,
                             Writers writers)
    : m_renderers(std::move(renderers)), m_editorDirectory(std::move(editorDirectory)),
      m_writers(std::move(writers))
{
}

QFuture<ExportOutput> ExportUseCase::exportNote(const Note &note, const QString &title,
                                                const EditorDocument &document, ExportFormat format,
                                                const ExportOptions &options) const
{
    // A format missing from the table gives a null pointer here, and the future then fails at once
    // without calling anything.
    const std::shared_ptr<const ExportWriter> writer = m_writers.value(format);
    if (!writer) {
        return QtFuture::makeExceptionalFuture<ExportOutput>(
            std::make_exception_ptr(AppError::exportFailed(failureName(format))));
    }
    // The page starts empty; only the page formats get it, in the continuation below.
    ExportInput input{note, title, document, options, QString()};
    if (!usesHTMLPage(format))
        return writer->write(input);

    // Any failure of the page is replaced by exportFailed for this format, and the handler returns
    // QString only so the future keeps its type. The synchronous continuation fills the page into
    // the input and starts the writer, and unwrap turns the future of a future into the writer's
    // own future.
    return makeHTMLPage(document, title, note, options)
        .onFailed([format]() -> QString { throw AppError::exportFailed(failureName(format)); })
        .then(QtFuture::Launch::Sync,
              [writer, input = std::move(input)](const QString &page) mutable {
                  input.pageHTML = page;
                  return writer->write(input);
              })
        .unwrap();
}

QFuture<QString> ExportUseCase::makeHTMLPage(const EditorDocument &document, const QString &title,
                                             const Note &note, const ExportOptions &options) const
{
    // The renderer serves this one call: the continuation uses it as its context and deletes it
    // later. The captures are copies because the continuation runs after this call has returned.
    BodyHTMLRenderer *renderer = m_renderers();
    return renderer->renderBodyHTML(document, isDark(options.theme))
        .then(renderer, [renderer, document, title, note, options,
                         editorDirectory = m_editorDirectory](QFuture<QString> rendered) {
            renderer->deleteLater();
            // result() rethrows a failed render, and that failure then fails this future.
            const QString body = rendered.result();
            // Every document, even an empty one, renders at least its editor element.
            if (body.isEmpty() && !document.content.isEmpty())
                throw AppError::exportFailed(QStringLiteral("HTML"));
            return ExportHTMLTemplate::make(title, body, note, options,
                                            ExportHTMLTemplate::readStylesheet(editorDirectory));
        });
}

} // namespace mossleaf
