#pragma once

#include "Features/AI/AIApplyAction.h"
#include "Features/AI/AITaskType.h"
#include "Features/AI/ChatCompletionStream.h"
#include "Features/AI/LLMUseCase.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace mossleaf {

class AIPanelEditor;

// The AI side panel of one editor pane: task, scope and prompt, the streamed answer, and writing
// it back into the note. Owns its stream: stop(), a new send and destroying the model end it, and
// nothing of a stopped stream reaches the panel or the note. Lives on the GUI thread; every change
// is announced by changed().
class LLMPanelViewModel : public QObject
{
    Q_OBJECT

public:
    using UrlOpener = std::function<bool(const QUrl &)>;
    using Clipboard = std::function<void(const QString &)>;

    static QUrl billingPageURL();

    LLMPanelViewModel(AIPanelEditor *editor, LLMUseCase llmUseCase, QObject *parent = nullptr);
    ~LLMPanelViewModel() override;

    bool isVisible() const { return m_isVisible; }
    void setVisible(bool visible);
    AITaskType task() const { return m_task; }
    const QString &customPrompt() const { return m_customPrompt; }
    void setCustomPrompt(const QString &prompt);
    AIContextScope scope() const { return m_scope; }
    void setScope(AIContextScope scope);
    const QString &responseText() const { return m_responseText; }
    bool isStreaming() const { return m_stream != nullptr; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<AIApplyAction> &lastAppliedAction() const { return m_lastAppliedAction; }
    bool isShowingMissingKeyWarning() const { return m_isShowingMissingKeyWarning; }
    void dismissMissingKeyWarning();
    bool isShowingBillingAlert() const { return m_isShowingBillingAlert; }
    void dismissBillingAlert();

    // Read when the panel is shown and by checkAPIKey(), never per piece of an answer.
    bool hasAPIKey() const { return m_hasAPIKey; }
    QString contextText() const;
    qsizetype estimatedSendLength() const;

    void checkAPIKey();
    void selectTask(AITaskType task);
    void send();
    void stop();
    void retry();
    void clear();
    // Writes the answer as it stands now. A change of the note waits for its revision and is
    // only made once the revision is stored; the done badge follows only a success.
    void apply(AIApplyAction action);
    void copyResponse();
    void openBillingPage();

    void setUrlOpener(UrlOpener opener);
    void setClipboard(Clipboard clipboard);

Q_SIGNALS:
    void changed();
    // The answer grew by a streamed piece. Sent instead of changed(), so that observers that do
    // not show the answer do nothing per piece.
    void responseTextChanged();

private:
    void handleError(std::exception_ptr error);
    void finishApply(AIApplyAction action, bool succeeded, quint64 answer);

    AIPanelEditor *m_editor;
    LLMUseCase m_llmUseCase;
    bool m_isVisible = false;
    AITaskType m_task = AITaskType::summarize;
    QString m_customPrompt;
    AIContextScope m_scope = AIContextScope::selectionOnly;
    QString m_responseText;
    std::optional<QString> m_errorMessage;
    std::optional<AIApplyAction> m_lastAppliedAction;
    bool m_isShowingMissingKeyWarning = false;
    bool m_isShowingBillingAlert = false;
    bool m_hasAPIKey = false;
    QPointer<ChatCompletionStream> m_stream;
    // Counts answers, so an apply finishing after a new send or a clear marks nothing.
    quint64 m_answer = 0;
    UrlOpener m_urlOpener;
    Clipboard m_clipboard;
};

} // namespace mossleaf
