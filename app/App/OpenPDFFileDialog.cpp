/*
 * Opens a window-modal dialog for one existing PDF and calls back with the chosen path; open()
 * returns at once and the dialog deletes itself on close.
 */
#include "App/OpenPDFFileDialog.h"

#include <QFileDialog>

namespace mossleaf {

void OpenPDFFileDialog::present(QWidget *window, std::function<void(const QString &path)> onChosen)
{
    auto *dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setMimeTypeFilters({QStringLiteral("application/pdf")});
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [onChosen = std::move(onChosen)](const QString &path) {
                         // An empty selection never reaches the callback.
                         if (!path.isEmpty())
                             onChosen(path);
                     });
    dialog->open();
}

} // namespace mossleaf
