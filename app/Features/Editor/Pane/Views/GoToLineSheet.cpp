/*
 * A modal dialog that mirrors the editor view model's go-to-line state instead of holding its own.
 * Typing writes the input into the model, and every model change runs refresh, which copies the
 * input back into the field and enables the go button only while the input parses as a line
 * number. Cancel, Escape and the go button all act on the model alone; the dialog actually closes
 * in refresh, once the model no longer reports it as showing.
 */
#include "Features/Editor/Pane/Views/GoToLineSheet.h"

#include "Features/Editor/Pane/LineNumberInput.h"
#include "Features/Editor/State/EditorViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mossleaf {

GoToLineSheet::GoToLineSheet(EditorViewModel &viewModel, QWidget *parent)
    : QDialog(parent), m_viewModel(viewModel)
{
    setWindowModality(Qt::WindowModal);
    setFixedWidth(260);
    auto *title = new QLabel(QStringLiteral("줄 번호로 이동"));
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    m_field = new QLineEdit;
    m_field->setPlaceholderText(QStringLiteral("줄 번호"));
    m_field->setFixedWidth(160);
    connect(m_field, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_viewModel.setGoToLineInput(text); });

    m_cancelButton = new QPushButton(QStringLiteral("취소"));
    // Without this, the cancel button would become the default while it has focus and take Return
    // away from the go button.
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_viewModel.toggleGoToLine(); });
    // The default button: Return in the field goes only while the input is a number.
    m_goButton = new QPushButton(QStringLiteral("이동"));
    m_goButton->setDefault(true);
    connect(m_goButton, &QPushButton::clicked, this, [this] { m_viewModel.goToLine(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_goButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(m_field);
    layout->addLayout(buttons);
    connect(&m_viewModel, &EditorViewModel::changed, this, &GoToLineSheet::refresh);
    refresh();
}

// Does not close the dialog itself; it only clears the model's flag, and the close follows in
// refresh through QDialog::reject.
void GoToLineSheet::reject()
{
    m_viewModel.setShowingGoToLine(false);
}

void GoToLineSheet::refresh()
{
    // The comparison keeps setText from running on every change while the user types, since
    // setText moves the cursor to the end and clears the field's undo history.
    if (m_field->text() != m_viewModel.goToLineInput())
        m_field->setText(m_viewModel.goToLineInput());
    m_goButton->setEnabled(LineNumberInput::parse(m_viewModel.goToLineInput()).has_value());
    // The isVisible check keeps an already hidden sheet from being rejected again on later model
    // changes.
    if (!m_viewModel.isShowingGoToLine() && isVisible())
        QDialog::reject();
}

} // namespace mossleaf
