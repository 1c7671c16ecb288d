/*
 * Drives the AI panel. send() checks the context, asks the use case for a ChatCompletionStream and
 * appends its pieces to m_responseText; the stream's finished() records any error and releases the
 * stream. stop() detaches and cancels the current stream, and runs before every send and on
 * destruction. apply() writes the answer to the panel only, to a new note, or to the note once its
 * snapshot is stored. m_answer numbers the answers, so a late completion from an older answer
 * marks nothing.
 */
#include "Features/AI/LLMPanelViewModel.h"

#include "Features/AI/AIClientError.h"
#include "Features/AI/AIPanelEditor.h"
#include "Features/AI/ChatCompletionStream.h"
#include "Services/StorageExecutor.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFuture>
#include <QGuiApplication>

namespace mossleaf {

QUrl LLMPanelViewModel::billingPageURL()
{
    return QUrl(
        QStringLiteral("https://platform.openai.com/settings/organization/billing/overview"));
}

LLMPanelViewModel::LLMPanelViewModel(AIPanelEditor *editor, LLMUseCase llmUseCase, QObject *parent)
    : QObject(parent), m_editor(editor), m_llmUseCase(std::move(llmUseCase)),
      m_urlOpener(&QDesktopServices::openUrl),
      m_clipboard([](const QString &text) { QGuiApplication::clipboard()->setText(text); })
{
}

LLMPanelViewModel::~LLMPanelViewModel()
{
    stop();
}

void LLMPanelViewModel::setVisible(bool visible)
{
    m_isVisible = visible;
    Q_EMIT changed();
}

void LLMPanelViewModel::setCustomPrompt(const QString &prompt)
{
    m_customPrompt = prompt;
    Q_EMIT changed();
}

void LLMPanelViewModel::setScope(AIContextScope scope)
{
    m_scope = scope;
    Q_EMIT changed();
}

void LLMPanelViewModel::dismissMissingKeyWarning()
{
    m_isShowingMissingKeyWarning = false;
    Q_EMIT changed();
}

void LLMPanelViewModel::dismissBillingAlert()
{
    m_isShowingBillingAlert = false;
    Q_EMIT changed();
}

QString LLMPanelViewModel::contextText() const
{
    return m_scope == AIContextScope::fullDocument ? m_editor->documentPlainText()
                                                   : m_editor->selectedText();
}

qsizetype LLMPanelViewModel::estimatedSendLength() const
{
    return LLMUseCase::estimatedSendLength(contextText(), m_task, m_customPrompt);
}

void LLMPanelViewModel::checkAPIKey()
{
    m_hasAPIKey = m_llmUseCase.hasAPIKey();
    m_isShowingMissingKeyWarning = !m_hasAPIKey;
    Q_EMIT changed();
}

void LLMPanelViewModel::selectTask(AITaskType task)
{
    m_task = task;
    // Choosing a task resets the scope to that task's default, replacing any earlier setScope().
    m_scope = defaultScope(task);
    Q_EMIT changed();
}

void LLMPanelViewModel::send()
{
    stop();
    m_errorMessage.reset();
    m_responseText.clear();
    m_lastAppliedAction.reset();
    // Incremented before the checks, so an apply still pending from the earlier answer is ignored
    // even when this send fails.
    ++m_answer;
    const QString context = contextText();
    // A custom task may be sent with an empty context, since its prompt is checked next; every
    // other task needs text.
    if (m_task != AITaskType::custom && context.isEmpty()) {
        m_errorMessage =
            QStringLiteral("보낼 내용이 없습니다. 텍스트를 선택하거나 범위를 바꿔보세요.");
        Q_EMIT changed();
        return;
    }
    if (m_task == AITaskType::custom && m_customPrompt.trimmed().isEmpty()) {
        m_errorMessage = QStringLiteral("사용자 정의 프롬프트를 입력하세요.");
        Q_EMIT changed();
        return;
    }
    const std::optional<QString> language =
        m_scope == AIContextScope::codeBlockOnly ? m_editor->codeBlockLanguage() : std::nullopt;
    try {
        m_stream = m_llmUseCase.streamCompletion(m_task, m_customPrompt, context, m_editor->title(),
                                                 language, this);
    } catch (...) {
        handleError(std::current_exception());
        Q_EMIT changed();
        return;
    }
    ChatCompletionStream *stream = m_stream;
    connect(stream, &ChatCompletionStream::pieceReceived, this, [this](const QString &piece) {
        m_responseText += piece;
        Q_EMIT responseTextChanged();
    });
    // Captures the stream itself. deleteLater() puts off its deletion, so the handler can still
    // read error() safely before the object goes.
    connect(stream, &ChatCompletionStream::finished, this, [this, stream] {
        if (const std::exception_ptr error = stream->error())
            handleError(error);
        m_stream = nullptr;
        stream->deleteLater();
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

void LLMPanelViewModel::stop()
{
    if (!m_stream)
        return;
    ChatCompletionStream *stream = m_stream;
    m_stream = nullptr;
    stream->cancel();
    // After disconnecting, no piece or finished() from the stopped stream can reach the panel.
    stream->disconnect(this);
    stream->deleteLater();
    Q_EMIT changed();
}

void LLMPanelViewModel::retry()
{
    send();
}

void LLMPanelViewModel::clear()
{
    m_responseText.clear();
    m_errorMessage.reset();
    m_lastAppliedAction.reset();
    ++m_answer;
    Q_EMIT changed();
}

void LLMPanelViewModel::apply(AIApplyAction action)
{
    if (m_responseText.isEmpty())
        return;
    if (action == AIApplyAction::panelOnly) {
        // panelOnly writes nothing, so it completes at once for the current answer.
        finishApply(action, true, m_answer);
        return;
    }
    // The text and the answer number are copied now. If the answer changes before the future
    // completes, the write still uses this text, but finishApply() marks nothing.
    const QString answer = m_responseText;
    const quint64 answerNumber = m_answer;
    if (action == AIApplyAction::newNote) {
        const QString noteTitle = title(m_task) + QStringLiteral(" 결과");
        m_editor->createNote(noteTitle, answer)
            .then(this, [this, action, answerNumber](bool stored) {
                finishApply(action, stored, answerNumber);
            });
        return;
    }
    m_editor->snapshotBeforeAIApply().then(this, [this, action, answer, answerNumber](bool stored) {
        // Without its revision the change could not be undone from the history.
        if (stored)
            m_editor->applyCommand(editorCommand(action), {{QStringLiteral("text"), answer}});
        finishApply(action, stored, answerNumber);
    });
}

void LLMPanelViewModel::finishApply(AIApplyAction action, bool succeeded, quint64 answer)
{
    // Example: apply at answer 3, then clear() raises m_answer to 4; when the future completes
    // with 3, the badge is not set.
    if (!succeeded || answer != m_answer)
        return;
    m_lastAppliedAction = action;
    Q_EMIT changed();
}

void LLMPanelViewModel::copyResponse()
{
    m_clipboard(m_responseText);
}

void LLMPanelViewModel::openBillingPage()
{
    m_urlOpener(billingPageURL());
}

void LLMPanelViewModel::setUrlOpener(UrlOpener opener)
{
    m_urlOpener = std::move(opener);
}

void LLMPanelViewModel::setClipboard(Clipboard clipboard)
{
    m_clipboard = std::move(clipboard);
}

void LLMPanelViewModel::handleError(std::exception_ptr error)
{
    try {
        // Rethrows the error to sort it by type. A billingRequired client error also raises the
        // billing alert, other client errors show their own message, and anything else gets the
        // general text from StorageExecutor.
        std::rethrow_exception(error);
    } catch (const AIClientError &clientError) {
        if (clientError.kind() == AIClientError::Kind::billingRequired)
            m_isShowingBillingAlert = true;
        m_errorMessage = clientError.message();
    } catch (...) {
        m_errorMessage = StorageExecutor::messageFor(error);
    }
}

} // namespace mossleaf
