/*
 * Shows a modal, directory-only dialog over the parent window and returns the first chosen path,
 * or nullopt on cancel.
 */
#include "Features/Sync/Views/FileDialogFolderPicker.h"

#include <QFileDialog>

namespace mossleaf {

std::optional<QString> FileDialogFolderPicker::pickFolder(const QString &message,
                                                          const QString &prompt)
{
    QFileDialog dialog(m_parent, message);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    // A dialog accepted with nothing selected is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace mossleaf
