/*
 * Builds a window-modal prompt for one line of text. It holds a bold plain-text heading that
 * repeats the title, an optional wrapped message, a field with a placeholder, and a button box
 * with a reject and an accept button. The accept button is the default, so Enter in the field
 * confirms, and the caller reads the typed text through text().
 */
#include "Features/Editor/Toolbar/Views/ToolbarPrompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mossleaf {

ToolbarPrompt::ToolbarPrompt(const QString &title, const QString &message,
                             const QString &placeholder, const QString &confirmTitle,
                             QWidget *parent)
    : QDialog(parent), m_field(new QLineEdit(this)),
      m_cancel(new QPushButton(QStringLiteral("취소"), this)),
      m_confirm(new QPushButton(confirmTitle, this))
{
    setWindowTitle(title);
    // WindowModal blocks only the parent's window, not the rest of the application.
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    // Plain text keeps a title containing markup characters from being shown as rich text.
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    // An empty message adds no label, so no blank row appears between heading and field.
    if (!message.isEmpty()) {
        auto *messageLabel = new QLabel(message, this);
        messageLabel->setTextFormat(Qt::PlainText);
        messageLabel->setWordWrap(true);
        layout->addWidget(messageLabel);
    }
    m_field->setPlaceholderText(placeholder);
    layout->addWidget(m_field);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(m_confirm, QDialogButtonBox::AcceptRole);
    m_confirm->setDefault(true);
    // The box's accepted and rejected signals follow the roles given above, not which button
    // object it is.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

QString ToolbarPrompt::text() const
{
    return m_field->text();
}

void ToolbarPrompt::setText(const QString &text)
{
    m_field->setText(text);
}

} // namespace mossleaf
