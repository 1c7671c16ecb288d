#pragma once

#include "Features/Export/ExportFormat.h"
#include "Features/Export/ExportOptions.h"
#include "Features/Export/ExportUseCase.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace mossleaf {

class ExportFollowUps;
class ExportSavePrompt;
struct EditorDocument;
struct Note;

// The state behind one export sheet: the chosen format and options, one export at a time (the
// user picks the file, the use case makes the content, the file is written off the GUI thread)
// and its outcome.
class ExportViewModel : public QObject
{
    Q_OBJECT

public:
    // The prompt and given follow-ups are not owned and must outlive the model; without
    // follow-ups the model acts through the desktop's own (ExportFollowUpActions).
    ExportViewModel(ExportUseCase exportUseCase, ExportSavePrompt *savePrompt,
                    ExportFollowUps *followUps = nullptr, QObject *parent = nullptr);
    ~ExportViewModel() override;

    ExportFormat format() const { return m_format; }
    void setFormat(ExportFormat format);
    const ExportOptions &options() const { return m_options; }
    void setOptions(const ExportOptions &options);
    bool isExporting() const { return m_isExporting; }
    // The message of the last failed export; cleared once the next target is chosen.
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    // Where the last successful export was written; never cleared.
    const std::optional<QString> &lastExportedPath() const { return m_lastExportedPath; }
    // The MIME type the save question offers for the current format.
    QString contentType() const;

    // Asks for the target, then exports with the format and options of that moment. A
    // cancelled question changes nothing.
    void exportNote(const Note &note, const QString &title, const EditorDocument &document);

    // Each does nothing before a file was written.
    void revealInFileManager();
    void openExportedFile();
    void shareViaEmail();

Q_SIGNALS:
    // Any published field changed.
    void changed();

private:
    void start(const QString &path, const Note &note, const QString &title,
               const EditorDocument &document);
    void finish(std::optional<QString> writtenPath, std::optional<QString> errorMessage);

    ExportUseCase m_exportUseCase;
    ExportSavePrompt *m_savePrompt;
    std::unique_ptr<ExportFollowUps> m_ownFollowUps;
    ExportFollowUps *m_followUps;
    ExportFormat m_format = ExportFormat::markdown;
    ExportOptions m_options;
    bool m_isExporting = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_lastExportedPath;
};

} // namespace mossleaf
