#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace mossleaf {

// The chat service; stored as its raw string.
enum class AIProvider { openAI };

QString toString(AIProvider value);
// Exact match, letter case included.
std::optional<AIProvider> aiProviderFromString(QStringView text);
QList<AIProvider> allAIProviders();
QString title(AIProvider value);

// How requests are authorised; stored as its raw string. Only edited in Settings: every request
// uses the user's own key.
enum class AIAuthenticationMode { bringYourOwnKey, backendProxy };

QString toString(AIAuthenticationMode value);
std::optional<AIAuthenticationMode> aiAuthenticationModeFromString(QStringView text);
QList<AIAuthenticationMode> allAIAuthenticationModes();

} // namespace mossleaf
