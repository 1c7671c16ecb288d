#pragma once

#include "Features/AI/AIChatMessage.h"
#include "Features/AI/AITaskType.h"

#include <QList>
#include <optional>

namespace mossleaf {

// Puts every request together: a system message that fixes the assistant's role and guards it
// against instructions inside the user's text, and a user message with the labelled task and text.
class PromptBuilder
{
public:
    PromptBuilder() = delete;

    // The fixed system text, before the user's standing instruction.
    static QString systemText();

    // The system message, then the user message. customPrompt counts only for the custom task.
    static QList<AIChatMessage> buildMessages(AITaskType task, const QString &customPrompt,
                                              const QString &context, const QString &documentTitle,
                                              const std::optional<QString> &codeLanguage,
                                              const QString &systemInstruction);
};

} // namespace mossleaf
