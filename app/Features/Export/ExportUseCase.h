#pragma once

#include "Features/Export/ExportFormat.h"
#include "Features/Export/ExportOutput.h"
#include "Features/Export/ExportWriter.h"

#include <QFuture>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

class BodyHTMLRenderer;
struct EditorDocument;
struct ExportOptions;
struct Note;

// Turns a note into the content of one export file. HTML, RTF, RTFD and PDF are made from the
// standalone page around what a hidden editor page renders; the other formats straight from the
// document. Writes nothing to disk and keeps no state between calls.
class ExportUseCase
{
public:
    // Makes a new renderer, owned by the caller, for every export that needs the page.
    using RendererFactory = std::function<BodyHTMLRenderer *()>;
    using Writers = QHash<ExportFormat, std::shared_ptr<const ExportWriter>>;

    // The writers built without a web page: all but PDF, whose writer the caller adds.
    static Writers coreWriters();
    // Whether the format is made from the standalone HTML page.
    static bool usesHTMLPage(ExportFormat format);

    // editorDirectory holds the editor page's "editor.css"; writers is the table of the formats
    // this program can write; any other format fails as exportFailed.
    ExportUseCase(RendererFactory renderers, std::optional<QString> editorDirectory,
                  Writers writers = coreWriters());

    // Called on the GUI thread; the work runs off it. The future fails with the writer's
    // error, or AppError::exportFailed naming the format when the page could not be rendered
    // or the format has no writer.
    QFuture<ExportOutput> exportNote(const Note &note, const QString &title,
                                     const EditorDocument &document, ExportFormat format,
                                     const ExportOptions &options) const;

    // The standalone page; each call runs its own hidden renderer and releases it once the
    // body is read. Fails when the page reports a failure, gives no text, or gives no body for
    // a document with content.
    QFuture<QString> makeHTMLPage(const EditorDocument &document, const QString &title,
                                  const Note &note, const ExportOptions &options) const;

private:
    RendererFactory m_renderers;
    std::optional<QString> m_editorDirectory;
    Writers m_writers;
};

} // namespace mossleaf
