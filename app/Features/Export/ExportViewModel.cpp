/*
 * Holds the state of one export sheet and runs each export in steps. exportNote asks the save
 * prompt, the answer calls start, the use case makes the content, the file is written on the
 * global thread pool, and finish records the outcome back on the model's thread. Each change to
 * format, options, progress or outcome emits changed, and the follow-up actions act only on the
 * last written path.
 */
#include "Features/Export/ExportViewModel.h"

#include "Document/EditorDocument.h"
#include "Features/Export/ExportContentType.h"
#include "Features/Export/ExportFileWriter.h"
#include "Features/Export/ExportFollowUpActions.h"
#include "Features/Export/ExportSavePrompt.h"
#include "Foundation/MossleafError.h"
#include "Storage/AppError.h"
#include "Storage/FileNameSanitizer.h"
#include "Storage/Note.h"

#include <QPointer>
#include <QThreadPool>

namespace mossleaf {

// m_ownFollowUps is declared before m_followUps, so it already exists when m_followUps falls back
// to it.
ExportViewModel::ExportViewModel(ExportUseCase exportUseCase, ExportSavePrompt *savePrompt,
                                 ExportFollowUps *followUps, QObject *parent)
    : QObject(parent), m_exportUseCase(std::move(exportUseCase)), m_savePrompt(savePrompt),
      m_ownFollowUps(followUps ? nullptr : std::make_unique<ExportFollowUpActions>()),
      m_followUps(followUps ? followUps : m_ownFollowUps.get())
{
}

// Defined here, where the follow-up types are complete, so the owned follow-ups can be destroyed.
ExportViewModel::~ExportViewModel() = default;

QString ExportViewModel::contentType() const
{
    return exportContentType(m_format);
}

void ExportViewModel::setFormat(ExportFormat format)
{
    m_format = format;
    Q_EMIT changed();
}

void ExportViewModel::setOptions(const ExportOptions &options)
{
    m_options = options;
    Q_EMIT changed();
}

void ExportViewModel::exportNote(const Note &note, const QString &title,
                                 const EditorDocument &document)
{
    const QString baseName = title.isEmpty() ? note.displayTitle() : title;
    const QString suggestedName =
        FileNameSanitizer::sanitize(baseName) + QLatin1Char('.') + fileExtension(m_format);
    // The answer can arrive after this model is gone, so the callback holds a QPointer and copies
    // of the note, title and document. A cancelled question or a destroyed model does nothing.
    m_savePrompt->ask(suggestedName, contentType(),
                      [self = QPointer<ExportViewModel>(this), note, title,
                       document](std::optional<QString> path) {
                          if (self && path)
                              self->start(*path, note, title, document);
                      });
}

void ExportViewModel::start(const QString &path, const Note &note, const QString &title,
                            const EditorDocument &document)
{
    m_isExporting = true;
    m_errorMessage.reset();
    Q_EMIT changed();

    // Copied so the failure messages name the format this export used, even if the user changes it
    // meanwhile.
    const ExportFormat format = m_format;
    // A std::exception from making or writing the file gives its own message. Any other exception
    // type falls to the second handler, and cancellation gets the generic message.
    m_exportUseCase.exportNote(note, title, document, format, m_options)
        .then(QThreadPool::globalInstance(),
              [path](const ExportOutput &output) { ExportFileWriter::write(path, output); })
        .then(this, [this, path] { finish(path, std::nullopt); })
        .onFailed(this,
                  [this](const std::exception &error) {
                      finish(std::nullopt, MossleafError::messageOf(error));
                  })
        .onFailed(this,
                  [this, format] {
                      finish(std::nullopt, AppError::exportFailed(failureName(format)).message());
                  })
        .onCanceled(this, [this, format] {
            finish(std::nullopt, AppError::exportFailed(failureName(format)).message());
        });
}

void ExportViewModel::finish(std::optional<QString> writtenPath,
                             std::optional<QString> errorMessage)
{
    // A failed export keeps the earlier path, so the follow-ups still act on the last file
    // written.
    if (writtenPath)
        m_lastExportedPath = std::move(writtenPath);
    m_errorMessage = std::move(errorMessage);
    m_isExporting = false;
    Q_EMIT changed();
}

void ExportViewModel::revealInFileManager()
{
    if (m_lastExportedPath)
        m_followUps->reveal(*m_lastExportedPath);
}

void ExportViewModel::openExportedFile()
{
    if (m_lastExportedPath)
        m_followUps->open(*m_lastExportedPath);
}

void ExportViewModel::shareViaEmail()
{
    if (m_lastExportedPath)
        m_followUps->email(*m_lastExportedPath);
}

} // namespace mossleaf
