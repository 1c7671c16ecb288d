/*
 * A dialog with one line edit and Cancel and confirm buttons, used to ask for a name. ask()
 * creates the dialog, opens it and returns at once. The dialog deletes itself when closed.
 * onConfirm gets the field's text only when the dialog is accepted.
 */
#include "Features/Sidebar/Views/SidebarNamePrompt.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mossleaf {

SidebarNamePrompt::SidebarNamePrompt(const QString &title, const QString &placeholder,
                                     const QString &confirmText, const QString &text,
                                     QWidget *parent)
    : QDialog(parent), m_field(new QLineEdit(text, this))
{
    setWindowTitle(title);
    // Because the dialog deletes itself on close, ask() keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_field->setPlaceholderText(placeholder);
    // Keeps the field at least 260 pixels wide.
    m_field->setMinimumWidth(260);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    QPushButton *confirm = buttons->addButton(confirmText, QDialogButtonBox::AcceptRole);
    // Return in the field confirms, as in an alert.
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

void SidebarNamePrompt::ask(QWidget *parent, const QString &title, const QString &placeholder,
                            const QString &confirmText, const QString &text,
                            std::function<void(const QString &text)> onConfirm)
{
    auto *prompt = new SidebarNamePrompt(title, placeholder, confirmText, text, parent);
    // The field is read while accepted is emitted; with parent as the context object, the
    // connection goes away if parent is destroyed first.
    connect(prompt, &QDialog::accepted, parent,
            [prompt, onConfirm = std::move(onConfirm)] { onConfirm(prompt->text()); });
    // open() shows the dialog window-modal and returns without waiting for the answer.
    prompt->open();
}

QString SidebarNamePrompt::text() const
{
    return m_field->text();
}

} // namespace mossleaf
