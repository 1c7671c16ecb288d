/*
 * Builds the AI side panel and keeps it in step with LLMPanelViewModel. The constructor assembles
 * a header, a missing-key notice and a controls block, then connects the model's changed signal to
 * refresh and responseTextChanged to answerGrew. Widget actions call view-model methods directly,
 * and the model's next changed signal redraws everything, so the widgets show only what refresh
 * last wrote. A single-shot timer gathers streamed answer text so the response view is redrawn at
 * most once per interval. The two alert dialogs are created by showAlerts when needed and tracked
 * through member pointers that are cleared when each one closes.
 */
#include "Features/AI/Views/LLMPanelView.h"

#include "Features/AI/LLMPanelViewModel.h"
#include "Features/AI/Views/SymbolLabel.h"
#include "Features/Common/Views/MenuText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// Makes a wrapping label that shows its text literally, with no rich-text markup. A scale
// multiplies the inherited point size: 0.85 turns 13 pt into 11.05 pt, and the default 1.0 leaves
// the font alone.
QLabel *plainLabel(const QString &text, QWidget *parent, qreal scale = 1.0)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (scale != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    return label;
}

// Changes only WindowText in a copy of the widget's palette, so the text takes the colour and
// every other role stays as inherited.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Shared by the hint, the send estimate, the error line and the done badge, so all the secondary
// texts shrink alike.
constexpr qreal captionScale = 0.85;
// A streamed answer is laid out again at most this often: a long answer costs a full layout.
constexpr int responseUpdateMilliseconds = 16;

} // namespace

LLMPanelView::LLMPanelView(LLMPanelViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    // A fixed width keeps the panel from growing with its content; the long texts inside wrap
    // instead.
    setFixedWidth(panelWidth);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(makeHeader());
    m_missingKeyNotice = makeMissingKeyNotice();
    layout->addWidget(m_missingKeyNotice);
    m_controls = makeControls();
    layout->addWidget(m_controls);
    layout->addStretch(1);
    // Single-shot, so each burst of streamed pieces schedules one redraw. answerGrew starts it
    // only when it is idle, and showResponse stops it.
    m_responseUpdate = new QTimer(this);
    m_responseUpdate->setSingleShot(true);
    m_responseUpdate->setInterval(responseUpdateMilliseconds);
    connect(m_responseUpdate, &QTimer::timeout, this, &LLMPanelView::showResponse);
    connect(m_viewModel, &LLMPanelViewModel::changed, this, &LLMPanelView::refresh);
    connect(m_viewModel, &LLMPanelViewModel::responseTextChanged, this, &LLMPanelView::answerGrew);
    // Runs once before any signal arrives, so every widget matches the model from the start.
    refresh();
}

QWidget *LLMPanelView::makeHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = new SymbolLabel(header);
    title->set(QStringLiteral("sparkles"), QStringLiteral("AI"),
               palette().color(QPalette::WindowText));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    row->addWidget(title);
    row->addStretch(1);
    auto *close = new QToolButton(header);
    close->setAutoRaise(true);
    close->setIcon(QIcon(symbolPixmap(
        QStringLiteral("xmark"), palette().color(QPalette::WindowText), 14, devicePixelRatioF())));
    close->setToolTip(QStringLiteral("AI 패널 닫기"));
    close->setAccessibleName(QStringLiteral("AI 패널 닫기"));
    // Closing goes through the model rather than hiding the widget directly.
    connect(close, &QToolButton::clicked, this, [this] { m_viewModel->setVisible(false); });
    row->addWidget(close);
    return header;
}

QWidget *LLMPanelView::makeMissingKeyNotice()
{
    auto *notice = new QWidget(this);
    auto *column = new QVBoxLayout(notice);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        plainLabel(QStringLiteral("OpenAI API 키가 설정되어 있지 않습니다."), notice));
    QLabel *hint =
        plainLabel(QStringLiteral("설정 > AI 탭에서 키를 한 번 등록하면 계속 유지됩니다."), notice,
                   captionScale);
    // The placeholder role gives the hint the dimmer colour the style uses for placeholder text.
    setTextColor(hint, palette().color(QPalette::PlaceholderText));
    column->addWidget(hint);
    return notice;
}

QWidget *LLMPanelView::makeControls()
{
    auto *controls = new QWidget(this);
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_taskPicker = new QComboBox(controls);
    m_taskPicker->setAccessibleName(QStringLiteral("작업"));
    // Each item stores the task's integer value as its data, so refresh finds the row with
    // findData rather than by position.
    for (const AITaskType task : allAITaskTypes())
        m_taskPicker->addItem(title(task), int(task));
    // activated fires only on a user choice, not when refresh calls setCurrentIndex, so model
    // updates do not loop back into selectTask.
    connect(m_taskPicker, &QComboBox::activated, this, [this](int index) {
        m_viewModel->selectTask(AITaskType(m_taskPicker->itemData(index).toInt()));
    });
    column->addWidget(m_taskPicker);

    m_customPrompt = new QPlainTextEdit(controls);
    m_customPrompt->setFixedHeight(60);
    m_customPrompt->setPlaceholderText(QStringLiteral("무엇을 해달라고 요청할까요?"));
    // The comparison skips the write when the editor already holds the model's text, so the model
    // is not handed back the same prompt it just supplied.
    connect(m_customPrompt, &QPlainTextEdit::textChanged, this, [this] {
        if (m_customPrompt->toPlainText() != m_viewModel->customPrompt())
            m_viewModel->setCustomPrompt(m_customPrompt->toPlainText());
    });
    column->addWidget(m_customPrompt);

    auto *scopeRow = new QWidget(controls);
    scopeRow->setAccessibleName(QStringLiteral("범위"));
    auto *scopeLayout = new QHBoxLayout(scopeRow);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    scopeLayout->setSpacing(0);
    // The group is exclusive by default, so checking one segment unchecks the others. Each
    // segment's id is the scope's integer value, which refresh uses to find it again.
    m_scopes = new QButtonGroup(scopeRow);
    for (const AIContextScope scope : allAIContextScopes()) {
        auto *segment = new QToolButton(scopeRow);
        segment->setText(title(scope));
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_scopes->addButton(segment, int(scope));
        scopeLayout->addWidget(segment);
    }
    // idClicked is emitted only for clicks; refresh's setChecked does not trigger it.
    connect(m_scopes, &QButtonGroup::idClicked, this,
            [this](int id) { m_viewModel->setScope(AIContextScope(id)); });
    column->addWidget(scopeRow);

    auto *sendRow = new QHBoxLayout;
    m_estimate = plainLabel(QString(), controls, captionScale);
    setTextColor(m_estimate, palette().color(QPalette::PlaceholderText));
    m_sendButton = new QPushButton(controls);
    // One button both sends and stops. refresh swaps its label, and the handler asks the model
    // again at click time rather than relying on the label.
    connect(m_sendButton, &QPushButton::clicked, this, [this] {
        if (m_viewModel->isStreaming())
            m_viewModel->stop();
        else
            m_viewModel->send();
    });
    sendRow->addWidget(m_estimate, 1);
    sendRow->addWidget(m_sendButton);
    column->addLayout(sendRow);

    // Retry and clear are shown only once an answer exists and streaming has ended; showResponse
    // sets this.
    m_actionButtons = new QWidget(controls);
    auto *actions = new QHBoxLayout(m_actionButtons);
    actions->setContentsMargins(0, 0, 0, 0);
    auto *retry = new QPushButton(QStringLiteral("재시도"), m_actionButtons);
    auto *clear = new QPushButton(QStringLiteral("응답 지우기"), m_actionButtons);
    setTextColor(clear, QColor(0xff, 0x3b, 0x30));
    // Retry and clear connect straight to view-model slots, with the model as the receiver.
    connect(retry, &QPushButton::clicked, m_viewModel, &LLMPanelViewModel::retry);
    connect(clear, &QPushButton::clicked, m_viewModel, &LLMPanelViewModel::clear);
    actions->addWidget(retry);
    actions->addWidget(clear);
    actions->addStretch(1);
    column->addWidget(m_actionButtons);

    m_error = plainLabel(QString(), controls, captionScale);
    setTextColor(m_error, QColor(0xff, 0x3b, 0x30));
    column->addWidget(m_error);

    auto *divider = new QFrame(controls);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    // A plain-text view lays out only what an appended piece changed, however long the answer.
    m_response = new QPlainTextEdit(controls);
    m_response->setReadOnly(true);
    m_response->setFrameShape(QFrame::NoFrame);
    m_response->setMinimumHeight(120);
    m_response->setMaximumHeight(260);
    m_response->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_response->setPlaceholderText(QStringLiteral("응답이 여기에 표시됩니다."));
    // With the viewport not filling its background, the panel's own background shows behind the
    // answer.
    m_response->viewport()->setAutoFillBackground(false);
    column->addWidget(m_response);

    // Shown whenever the answer is not empty. answerGrew also uses its hidden state to recognise
    // the first streamed piece.
    m_applyButtons = new QWidget(controls);
    auto *applyColumn = new QVBoxLayout(m_applyButtons);
    applyColumn->setContentsMargins(0, 0, 0, 0);
    applyColumn->setSpacing(6);
    m_doneBadge = new SymbolLabel(m_applyButtons);
    applyColumn->addWidget(m_doneBadge);
    auto *applyRow = new QHBoxLayout;
    auto *copy = new QPushButton(QStringLiteral("복사"), m_applyButtons);
    connect(copy, &QPushButton::clicked, m_viewModel, &LLMPanelViewModel::copyResponse);
    auto *applyMenuButton = new QToolButton(m_applyButtons);
    applyMenuButton->setText(QStringLiteral("적용"));
    applyMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(applyMenuButton);
    for (const AIApplyAction action : allAIApplyActions()) {
        // panelOnly gets no menu entry; every other apply action gets one that passes itself to
        // apply.
        if (action == AIApplyAction::panelOnly)
            continue;
        menu->addAction(MenuText::verbatim(title(action)), this,
                        [this, action] { m_viewModel->apply(action); });
    }
    applyMenuButton->setMenu(menu);
    applyRow->addWidget(copy);
    applyRow->addWidget(applyMenuButton);
    applyRow->addStretch(1);
    applyColumn->addLayout(applyRow);
    column->addWidget(m_applyButtons);
    return controls;
}

void LLMPanelView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asks the model to check the key each time the panel is shown, not just once at construction.
    m_viewModel->checkAPIKey();
}

void LLMPanelView::keyPressEvent(QKeyEvent *event)
{
    // Return in the prompt editor is a line break; elsewhere in the panel it sends.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return sends only when nothing is streaming and a key exists; otherwise it falls through to
    // QWidget's default handling. Return presses that child widgets do not consume also arrive
    // here.
    if (returnKey && !m_viewModel->isStreaming() && m_viewModel->hasAPIKey()) {
        m_viewModel->send();
        return;
    }
    // Escape only interrupts an active stream; when idle it is passed on.
    if (event->key() == Qt::Key_Escape && m_viewModel->isStreaming()) {
        m_viewModel->stop();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Rewrites every widget from the model. The missing-key notice and the controls block are mutually
// exclusive, chosen by hasAPIKey.
void LLMPanelView::refresh()
{
    const bool hasKey = m_viewModel->hasAPIKey();
    m_missingKeyNotice->setVisible(!hasKey);
    m_controls->setVisible(hasKey);

    // findData maps the task to its row. A task with no row gives index -1, which clears the
    // selection.
    m_taskPicker->setCurrentIndex(m_taskPicker->findData(int(m_viewModel->task())));
    m_customPrompt->setVisible(m_viewModel->task() == AITaskType::custom);
    if (m_customPrompt->toPlainText() != m_viewModel->customPrompt()) {
        // The blocker keeps setPlainText from emitting textChanged, which would send the same
        // prompt straight back to the model.
        const QSignalBlocker blocker(m_customPrompt);
        m_customPrompt->setPlainText(m_viewModel->customPrompt());
    }
    // The model's scope must be one of allAIContextScopes, because button returns null for an id
    // that has no segment.
    m_scopes->button(int(m_viewModel->scope()))->setChecked(true);
    m_estimate->setText(QStringLiteral("전송 예상 %1자").arg(m_viewModel->estimatedSendLength()));

    const bool streaming = m_viewModel->isStreaming();
    m_sendButton->setText(streaming ? QStringLiteral("중지") : QStringLiteral("전송"));
    // An empty optional hides the error line, and value_or clears its text too.
    m_error->setVisible(m_viewModel->errorMessage().has_value());
    m_error->setText(m_viewModel->errorMessage().value_or(QString()));
    // Calling showResponse here flushes any pending streamed text and stops the timer. A refresh
    // at the end of a stream therefore shows the final answer, and retry and clear, at once.
    showResponse();
    m_doneBadge->setVisible(m_viewModel->lastAppliedAction().has_value());
    // The badge text is the action's title plus a suffix, in a fixed colour. When there is no
    // action the badge is only hidden and keeps its old content.
    if (const std::optional<AIApplyAction> action = m_viewModel->lastAppliedAction())
        m_doneBadge->set(QStringLiteral("checkmark.circle.fill"),
                         title(*action) + QStringLiteral(" 완료"), QColor(0x34, 0xc7, 0x59),
                         captionScale);
    // Alerts come last, so any dialog opens over a panel that already reflects the model.
    showAlerts();
}

// Example: when the first piece arrives while the apply buttons are hidden, showResponse runs at
// once and reveals them. Pieces arriving within the next 16 ms start the timer once and are shown
// together when it fires.
void LLMPanelView::answerGrew()
{
    // The first piece also brings the buttons that act on an answer.
    if (m_applyButtons->isHidden())
        showResponse();
    else if (!m_responseUpdate->isActive())
        m_responseUpdate->start();
}

void LLMPanelView::showResponse()
{
    // Stopping first lets a direct call cancel any pending timed redraw, so the same text is not
    // drawn twice.
    m_responseUpdate->stop();
    const QString &response = m_viewModel->responseText();
    m_actionButtons->setVisible(!response.isEmpty() && !m_viewModel->isStreaming());
    const QString shown = m_response->toPlainText();
    // Fast path: when the shown text is a prefix of the answer, only the new tail is appended. For
    // example, shown "Hel" and answer "Hello" inserts "lo". An empty view, a shorter answer after
    // clear, or a changed beginning falls to setPlainText, and identical text does nothing.
    if (!shown.isEmpty() && response.startsWith(shown)) {
        QTextCursor end(m_response->document());
        end.movePosition(QTextCursor::End);
        end.insertText(response.mid(shown.size()));
    } else if (shown != response) {
        m_response->setPlainText(response);
    }
    m_applyButtons->setVisible(!response.isEmpty());
}

void LLMPanelView::showAlerts()
{
    // Each dialog is created only when the model asks for it and none is open, so repeated
    // refreshes do not stack copies.
    if (m_viewModel->isShowingMissingKeyWarning() && !m_missingKeyAlert) {
        m_missingKeyAlert = new QMessageBox(
            QMessageBox::NoIcon, QStringLiteral("OpenAI API 키가 없습니다"),
            QStringLiteral("AI 기능을 쓰려면 설정 > AI 탭에서 키를 한 번 등록하세요. 등록하면 계속 "
                           "유지됩니다."),
            QMessageBox::NoButton, this);
        m_missingKeyAlert->addButton(QStringLiteral("확인"), QMessageBox::RejectRole);
        // The box deletes itself on closing, and finished clears the pointer and reports the
        // dismissal, so a later request can open a fresh box.
        m_missingKeyAlert->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_missingKeyAlert, &QMessageBox::finished, this, [this] {
            m_missingKeyAlert = nullptr;
            m_viewModel->dismissMissingKeyWarning();
        });
        // open() shows the box window-modal and returns at once, so refresh is not blocked.
        m_missingKeyAlert->open();
    }
    if (m_viewModel->isShowingBillingAlert() && !m_billingAlert) {
        m_billingAlert = new QMessageBox(
            QMessageBox::NoIcon, QStringLiteral("결제(Billing) 충전이 필요합니다"),
            QStringLiteral("OpenAI 계정의 크레딧이 소진된 것 같습니다. 결제 정보를 확인하고 충전한 "
                           "뒤 다시 시도하세요."),
            QMessageBox::NoButton, this);
        QPushButton *open = m_billingAlert->addButton(QStringLiteral("Billing 페이지 열기"),
                                                      QMessageBox::AcceptRole);
        m_billingAlert->addButton(QStringLiteral("확인"), QMessageBox::RejectRole);
        m_billingAlert->setAttribute(Qt::WA_DeleteOnClose);
        // Because this button has the AcceptRole, clicking it also closes the box, so finished
        // still clears the pointer and dismisses the alert.
        connect(open, &QPushButton::clicked, m_viewModel, &LLMPanelViewModel::openBillingPage);
        connect(m_billingAlert, &QMessageBox::finished, this, [this] {
            m_billingAlert = nullptr;
            m_viewModel->dismissBillingAlert();
        });
        m_billingAlert->open();
    }
}

} // namespace mossleaf
