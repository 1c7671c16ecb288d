#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;

namespace mossleaf {

// A prompt for one name: a single-line field, "취소" and a confirm button that is never
// disabled. The text is handed on exactly as typed; trimming and defaults are the services'.
class SidebarNamePrompt : public QDialog
{
    Q_OBJECT

public:
    SidebarNamePrompt(const QString &title, const QString &placeholder, const QString &confirmText,
                      const QString &text, QWidget *parent);

    // Opens a prompt window-modally over the parent; the confirm button hands its text on. The
    // prompt deletes itself when it closes.
    static void ask(QWidget *parent, const QString &title, const QString &placeholder,
                    const QString &confirmText, const QString &text,
                    std::function<void(const QString &text)> onConfirm);

    QString text() const;

private:
    QLineEdit *m_field;
};

} // namespace mossleaf
