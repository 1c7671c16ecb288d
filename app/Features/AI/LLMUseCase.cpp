/*
 * Ties the AI feature's settings store, keyring and OpenAI client together. Every key query reads
 * the keyring first and the environment second, trims the value and rejects blank ones, so
 * keychainAPIKey, resolvedAPIKey, apiKeySource and the masked display agree on which key wins.
 * Requests load the settings fresh and resolve the key through requireAPIKey, then pass both to
 * the client. streamCompletion also passes the settings' system instruction to PromptBuilder. The
 * keyring, store and client are held by value, and nothing read from them is kept between calls.
 */
#include "Features/AI/LLMUseCase.h"

#include "Features/AI/AIClientError.h"
#include "Features/AI/PromptBuilder.h"
#include "Foundation/Graphemes.h"

#include <QPromise>

namespace mossleaf {

namespace {

// Trims surrounding whitespace. An empty or whitespace-only value counts as no key, so a stored "
// " never hides the environment variable.
std::optional<QString> usable(const QString &key)
{
    const QString trimmed = key.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

} // namespace

LLMUseCase::LLMUseCase(KeychainService keychain, AISettingsStore store, OpenAIClient client)
    : m_keychain(std::move(keychain)), m_store(store), m_client(client)
{
}

AISettings LLMUseCase::loadSettings() const
{
    return m_store.load();
}

void LLMUseCase::saveSettings(const AISettings &settings) const
{
    m_store.save(settings);
}

std::optional<QString> LLMUseCase::keychainAPIKey() const
{
    try {
        const std::optional<QString> stored = m_keychain.readString(QLatin1String(keychainAccount));
        // A stored but blank entry is treated like no entry, so resolution falls through to the
        // environment.
        return stored ? usable(*stored) : std::nullopt;
    } catch (const std::exception &) {
        // An unreadable keyring counts as holding no key; the environment may still have one.
        return std::nullopt;
    }
}

std::optional<QString> LLMUseCase::environmentAPIKey()
{
    if (!qEnvironmentVariableIsSet(environmentVariableName))
        return std::nullopt;
    return usable(qEnvironmentVariable(environmentVariableName));
}

std::optional<QString> LLMUseCase::resolvedAPIKey() const
{
    // The keyring wins. With both set, the environment value is never returned.
    if (std::optional<QString> key = keychainAPIKey())
        return key;
    return environmentAPIKey();
}

APIKeySource LLMUseCase::apiKeySource() const
{
    // Uses the same order as resolvedAPIKey, so the reported source always names the key that
    // would be sent.
    if (keychainAPIKey())
        return APIKeySource::keychain;
    if (environmentAPIKey())
        return APIKeySource::environmentVariable;
    return APIKeySource::none;
}

bool LLMUseCase::hasAPIKey() const
{
    return resolvedAPIKey().has_value();
}

std::optional<QString> LLMUseCase::maskedAPIKey() const
{
    const std::optional<QString> key = resolvedAPIKey();
    return key ? std::optional(mask(*key)) : std::nullopt;
}

QString LLMUseCase::mask(const QString &key)
{
    // Below 20 characters the first and last four would give away too much of the key.
    constexpr qsizetype shownFrom = 20;
    constexpr qsizetype shownEach = 4;
    // The code uses each entry as the end offset of one grapheme, so count is a grapheme count and
    // the cut points fall between graphemes.
    const QList<qsizetype> ends = Graphemes::boundaries(key);
    const qsizetype count = ends.size();
    const QString bullet = QStringLiteral("•");
    if (count < shownFrom)
        return bullet.repeated(count);
    // Example: a 24-grapheme key keeps everything up to ends[3] (the first four), then 24 − 8 = 16
    // bullets, then everything after ends[19] (the last four). A 19-grapheme key becomes 19
    // bullets.
    return key.left(ends[shownEach - 1]) + bullet.repeated(count - 2 * shownEach) +
           key.mid(ends[count - shownEach - 1]);
}

void LLMUseCase::saveAPIKey(const QString &typed) const
{
    const std::optional<QString> key = usable(typed);
    // Blank input throws before the keyring is touched, so an existing key stays stored.
    if (!key)
        throw AIClientError::missingAPIKey();
    m_keychain.saveString(*key, QLatin1String(keychainAccount));
}

void LLMUseCase::deleteAPIKey() const
{
    m_keychain.remove(QLatin1String(keychainAccount));
}

QString LLMUseCase::requireAPIKey() const
{
    const std::optional<QString> key = resolvedAPIKey();
    if (!key)
        throw AIClientError::missingAPIKey();
    return *key;
}

QFuture<void> LLMUseCase::testConnection() const
{
    const AISettings settings = loadSettings();
    // Only key resolution is inside the try. A missing key becomes an already-failed future
    // instead of an exception from this call; a failure in loadSettings above still throws.
    try {
        return m_client.testConnection(settings, requireAPIKey());
    } catch (...) {
        QPromise<void> promise;
        promise.start();
        promise.setException(std::current_exception());
        promise.finish();
        return promise.future();
    }
}

qsizetype LLMUseCase::estimatedSendLength(const QString &context, AITaskType task,
                                          const QString &customPrompt)
{
    // The custom prompt is counted as given, untrimmed. buildMessages sends it trimmed.
    const QString taskText = task == AITaskType::custom ? customPrompt : instruction(task);
    return Graphemes::count(context) + Graphemes::count(taskText);
}

ChatCompletionStream *LLMUseCase::streamCompletion(AITaskType task, const QString &customPrompt,
                                                   const QString &context,
                                                   const QString &documentTitle,
                                                   const std::optional<QString> &codeLanguage,
                                                   QObject *parent) const
{
    const AISettings settings = loadSettings();
    // The key is resolved before anything is built, so a missing key throws here and no stream
    // object is created.
    const QString key = requireAPIKey();
    const QList<AIChatMessage> messages = PromptBuilder::buildMessages(
        task, customPrompt, context, documentTitle, codeLanguage, settings.systemInstruction);
    return m_client.streamChatCompletion(messages, settings, key, parent);
}

} // namespace mossleaf
