/*
 * Asks where to save an export with a window-modal QFileDialog that deletes itself when closed,
 * then hands the caller's Answer either the chosen path or nullopt.
 */
#include "Features/Export/Views/ExportSaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

namespace mossleaf {

ExportSaveDialog::ExportSaveDialog(QWidget *window) : m_window(window) {}

void ExportSaveDialog::ask(const QString &suggestedName, const QString &contentType, Answer answer)
{
    auto *dialog = new QFileDialog(m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({contentType});
    // The suggested name's extension becomes the default suffix, so a typed name without an
    // extension still gets it.
    dialog->setDefaultSuffix(QFileInfo(suggestedName).suffix());
    dialog->setDirectory(QDir::homePath());
    dialog->selectFile(suggestedName);

    // Exactly one answer, whichever way the dialog ends.
    auto pending = std::make_shared<Answer>(std::move(answer));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, pending](int result) {
        // std::exchange empties the stored Answer, so a repeated finished signal finds it empty
        // and returns without a second call.
        const Answer reply = std::exchange(*pending, {});
        if (!reply)
            return;
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            reply(files.first());
        else
            reply(std::nullopt);
    });
    // open() returns at once; the answer arrives later through finished.
    dialog->open();
}

} // namespace mossleaf
