/*
 * Implements the dialog interface with a modal QFileDialog filtered to image/svg+xml. Accepting
 * with a file selected returns its path; cancelling or selecting nothing returns no value.
 */
#include "Features/Editor/Pane/Views/SystemSVGFileDialogs.h"

#include <QFileDialog>

namespace mossleaf {
namespace {

std::optional<QString> run(QFileDialog &dialog)
{
    dialog.setMimeTypeFilters({QStringLiteral("image/svg+xml")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> SystemSVGFileDialogs::openPath(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<QString> SystemSVGFileDialogs::savePath(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The save dialog proposes a default file name, which the user can change.
    dialog.selectFile(QStringLiteral("다이어그램.svg"));
    return run(dialog);
}

} // namespace mossleaf
