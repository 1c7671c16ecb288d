/*
 * Drives ExportUseCase end to end with a FakeRenderer that answers the body HTML on a later
 * event-loop turn. JSON and DOCX are built straight from the document, while HTML, RTF, RTFD and
 * injected page writers get the template page around the rendered body. The fixture's shared
 * RendererLog counts renderer calls and confirms renderers are destroyed after their export.
 * Failures are read back as the AppError the future raised, named for the requested format.
 */
#include "Document/JSONCodingError.h"
#include "DocumentBuilders.h"
#include "ExportFakes.h"
#include "ExternalTool.h"
#include "Features/Export/ExportHTMLTemplate.h"
#include "Features/Export/PooledExportWriter.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The body each working fake renderer returns. HTML results are compared with the template page
// built around it.
const QString body = QStringLiteral("<div class=\"tiptap ProseMirror\"><p>본문</p></div>");

EditorDocument sampleDocument()
{
    // Angle brackets, a slash and a heading level give the encoders content that needs escaping.
    return EditorDocument({block("heading", {textRun("제목 <1>")}, {{"level", 2}}),
                           paragraph(QStringLiteral("둘째 줄 / 끝"))});
}

// Waits for the export and returns its bytes. An ExportPackage result yields an empty array, so
// RTFD is read separately.
QByteArray bytesOf(QFuture<ExportOutput> future)
{
    const ExportOutput output = finished(future).result();
    const QByteArray *bytes = std::get_if<QByteArray>(&output);
    return bytes ? *bytes : QByteArray();
}

class ExportUseCaseTest : public testing::Test
{
protected:
    std::shared_ptr<RendererLog> log = std::make_shared<RendererLog>();
    Note note;
};

TEST_F(ExportUseCaseTest, JsonIsTheStoredDocumentEncoding)
{
    const ExportUseCase useCase(fakeRenderers(log, body), std::nullopt);
    // JSON ignores the title and options. The bytes must equal the document's own jsonData, and
    // Python's json.tool must parse them.
    const QByteArray json =
        bytesOf(useCase.exportNote(note, QStringLiteral("무시됨"), sampleDocument(),
                                   ExportFormat::json, {.includeTitle = false}));
    EXPECT_EQ(json, sampleDocument().jsonData());
    const ToolResult parsed =
        runTool(debianPython, {QStringLiteral("-m"), QStringLiteral("json.tool")}, json);
    EXPECT_EQ(parsed.exitCode, 0) << parsed.errors.toStdString();
    // The empty log shows JSON never asked for a rendered body.
    EXPECT_TRUE(log->documents.isEmpty());
}

TEST_F(ExportUseCaseTest, DocxIsWrittenWithoutThePage)
{
    const ExportUseCase useCase(fakeRenderers(log, body), std::nullopt);
    const QByteArray docx = bytesOf(
        useCase.exportNote(note, QStringLiteral("T"), sampleDocument(), ExportFormat::docx, {}));
    // "PK\x03\x04" is the ZIP local file header signature that DOCX packages start with. Again no
    // renderer was called.
    EXPECT_TRUE(docx.startsWith("PK\x03\x04"));
    EXPECT_TRUE(log->documents.isEmpty());
}

TEST_F(ExportUseCaseTest, HtmlIsTheTemplatePageAroundTheRenderedBody)
{
    const ExportUseCase useCase(fakeRenderers(log, body), QStringLiteral(MOSSLEAF_EDITOR_DIR));
    const ExportOptions options{.theme = ExportTheme::dark, .author = QStringLiteral("나")};
    const QByteArray html =
        bytesOf(useCase.exportNote(note, QString(), sampleDocument(), ExportFormat::html, options));
    EXPECT_EQ(QString::fromUtf8(html),
              ExportHTMLTemplate::make(
                  QString(), body, note, options,
                  ExportHTMLTemplate::readStylesheet(QStringLiteral(MOSSLEAF_EDITOR_DIR))));
    // The dark theme reaches the renderer as isDark true, along with the unchanged document.
    EXPECT_EQ(log->darkFlags, QList<bool>{true});
    EXPECT_EQ(log->documents, QList<EditorDocument>{sampleDocument()});
    // The renderer must be deleted once the export finishes, bringing alive back to zero.
    EXPECT_TRUE(waitFor([&] { return log->alive == 0; }));
}

TEST_F(ExportUseCaseTest, PageWritersGetExactlyTheHtmlExportPage)
{
    auto received = std::make_shared<QString>();
    // Starts from the core writers and adds a PDF writer that records the page it is given and
    // returns fixed bytes.
    ExportUseCase::Writers writers = ExportUseCase::coreWriters();
    writers.insert(ExportFormat::pdf,
                   std::make_shared<PooledExportWriter>([received](const ExportInput &input) {
                       *received = input.pageHTML;
                       return ExportOutput(QByteArray("%PDF"));
                   }));
    const ExportUseCase useCase(fakeRenderers(log, body), std::nullopt, writers);
    const QByteArray html = bytesOf(
        useCase.exportNote(note, QStringLiteral("T"), sampleDocument(), ExportFormat::html, {}));
    EXPECT_EQ(bytesOf(useCase.exportNote(note, QStringLiteral("T"), sampleDocument(),
                                         ExportFormat::pdf, {})),
              "%PDF");
    // The PDF writer's page equals the HTML export byte for byte. Each export rendered once, so
    // two documents are logged.
    EXPECT_EQ(received->toUtf8(), html);
    EXPECT_EQ(log->documents.size(), 2);
}

TEST_F(ExportUseCaseTest, RtfAndRtfdAreMadeFromTheSamePage)
{
    const ExportUseCase useCase(fakeRenderers(log, body), std::nullopt);
    const QByteArray rtf = bytesOf(
        useCase.exportNote(note, QStringLiteral("T"), sampleDocument(), ExportFormat::rtf, {}));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    // 본 is U+BCF8, written as a signed 16-bit number.
    EXPECT_TRUE(rtf.contains("\\u-17160")) << rtf.constData();

    const ExportOutput package =
        finished(
            useCase.exportNote(note, QStringLiteral("T"), sampleDocument(), ExportFormat::rtfd, {}))
            .result();
    ASSERT_TRUE(std::holds_alternative<ExportPackage>(package));
    // The RTFD package holds the RTF under TXT.rtf, identical to the plain RTF export, and each
    // export rendered once.
    EXPECT_EQ(std::get<ExportPackage>(package).files.value(QStringLiteral("TXT.rtf")), rtf);
    EXPECT_EQ(log->documents.size(), 2);
}

TEST_F(ExportUseCaseTest, FailuresNameTheFormat)
{
    struct Case
    {
        const char *name;
        std::optional<QString> renderedBody;
        EditorDocument document;
        ExportFormat format;
        QString failure;
    };
    // A failure is named for the requested format, not for the rendering step. An RTF page failure
    // gives "RTF", and a PDF request with the default writers gives "PDF" whether or not rendering
    // worked. An empty body for a non-empty document fails as HTML.
    const Case cases[] = {
        {"page that failed", std::nullopt, sampleDocument(), ExportFormat::html, "HTML"},
        {"no body for content", QString(), sampleDocument(), ExportFormat::html, "HTML"},
        {"format without a writer", body, sampleDocument(), ExportFormat::pdf, "PDF"},
        {"page of RTF that failed", std::nullopt, sampleDocument(), ExportFormat::rtf, "RTF"},
        {"page of a format without a writer", std::nullopt, sampleDocument(), ExportFormat::pdf,
         "PDF"},
    };
    for (const Case &c : cases) {
        const ExportUseCase useCase(fakeRenderers(log, c.renderedBody), std::nullopt);
        const std::optional<AppError> failure =
            failureOf(useCase.exportNote(note, QStringLiteral("T"), c.document, c.format, {}));
        EXPECT_EQ(failure, AppError::exportFailed(c.failure)) << c.name;
    }
    // All five renderers share one log, so alive reaching zero shows each was released after its
    // failure.
    EXPECT_TRUE(waitFor([&] { return log->alive == 0; }));

    // An empty body counts as a failure only when the document has content. An empty document with
    // an empty body exports cleanly.
    const ExportUseCase empty(fakeRenderers(log, QString()), std::nullopt);
    EXPECT_FALSE(failureOf(
        empty.exportNote(note, QStringLiteral("T"), EditorDocument(), ExportFormat::html, {})));
}

TEST_F(ExportUseCaseTest, JsonOfAnUnencodableDocumentFails)
{
    const ExportUseCase useCase(fakeRenderers(log, body), std::nullopt);
    // A NaN attribute has no JSON form, so encoding must fail.
    const EditorDocument broken({block("paragraph", {}, {{"x", std::nan("")}})});
    QFuture<ExportOutput> future =
        finished(useCase.exportNote(note, QString(), broken, ExportFormat::json, {}));
    // This failure surfaces as JSONCodingError, not as an exportFailed AppError, so failureOf,
    // which catches only AppError, can't read it.
    EXPECT_THROW(future.waitForFinished(), JSONCodingError);
}

} // namespace
} // namespace mossleaf
