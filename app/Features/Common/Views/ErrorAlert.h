#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace mossleaf {

// The window-modal "오류" alert with one "확인" button; the message is shown verbatim. The caller
// decides its lifetime and opens it.
QMessageBox *makeErrorAlert(const QString &message, QWidget *parent);

} // namespace mossleaf
