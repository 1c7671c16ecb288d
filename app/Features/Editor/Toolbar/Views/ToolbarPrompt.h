#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mossleaf {

// A prompt for one short text: a title, an optional message, a field, "취소" and one confirm
// button that is never disabled. The text is handed over as typed.
class ToolbarPrompt : public QDialog
{
    Q_OBJECT

public:
    ToolbarPrompt(const QString &title, const QString &message, const QString &placeholder,
                  const QString &confirmTitle, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    QLineEdit *m_field;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};

} // namespace mossleaf
