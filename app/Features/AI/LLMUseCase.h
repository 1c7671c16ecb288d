#pragma once

#include "Features/AI/AISettingsStore.h"
#include "Features/AI/AITaskType.h"
#include "Features/AI/APIKeySource.h"
#include "Features/AI/OpenAIClient.h"
#include "Services/KeychainService.h"

#include <QFuture>
#include <QString>
#include <optional>

class QObject;

namespace mossleaf {

class ChatCompletionStream;

// The AI feature's one entry point: settings, the API key (keyring first, then the environment),
// the connection test, the send estimate and the streamed answer. Caches nothing, so a key saved
// or deleted anywhere is seen by the next call.
class LLMUseCase
{
public:
    static constexpr const char *keychainAccount = "openAIAPIKey";
    static constexpr const char *environmentVariableName = "OPENAI_API_KEY";

    explicit LLMUseCase(KeychainService keychain, AISettingsStore store = {},
                        OpenAIClient client = {});

    AISettings loadSettings() const;
    void saveSettings(const AISettings &settings) const;

    // The trimmed key in use, or nothing.
    std::optional<QString> resolvedAPIKey() const;
    APIKeySource apiKeySource() const;
    bool hasAPIKey() const;
    // As many characters as the key: a long key shows its first and last four, a short one only
    // bullets, so that little of it can be read off the screen.
    std::optional<QString> maskedAPIKey() const;
    static QString mask(const QString &key);
    // Stores the trimmed key; a blank entry throws missingAPIKey and removes nothing.
    void saveAPIKey(const QString &typed) const;
    void deleteAPIKey() const;
    // Throws missingAPIKey when no key resolves.
    QString requireAPIKey() const;

    // The stored settings' service asked for its models with the key in use.
    QFuture<void> testConnection() const;

    // Characters of the context and of the instruction text, nothing else.
    static qsizetype estimatedSendLength(const QString &context, AITaskType task,
                                         const QString &customPrompt);

    // Throws missingAPIKey without a key; every later failure is the stream's error.
    ChatCompletionStream *streamCompletion(AITaskType task, const QString &customPrompt,
                                           const QString &context, const QString &documentTitle,
                                           const std::optional<QString> &codeLanguage,
                                           QObject *parent = nullptr) const;

    std::optional<QString> keychainAPIKey() const;
    static std::optional<QString> environmentAPIKey();

private:
    KeychainService m_keychain;
    AISettingsStore m_store;
    OpenAIClient m_client;
};

} // namespace mossleaf
