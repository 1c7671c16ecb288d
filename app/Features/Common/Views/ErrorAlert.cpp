/*
 * Builds a warning box with a single dismiss button and returns it unopened, so the caller shows
 * it. The message appears literally, and window modality blocks only the parent's window.
 */
#include "Features/Common/Views/ErrorAlert.h"

#include <QMessageBox>

namespace mossleaf {

QMessageBox *makeErrorAlert(const QString &message, QWidget *parent)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("오류"), message,
                                  QMessageBox::NoButton, parent);
    alert->setTextFormat(Qt::PlainText);
    alert->addButton(QStringLiteral("확인"), QMessageBox::RejectRole);
    alert->setWindowModality(Qt::WindowModal);
    return alert;
}

} // namespace mossleaf
