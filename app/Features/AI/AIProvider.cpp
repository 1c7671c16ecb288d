/*
 * Gives the AI provider and the authentication mode their raw strings and parses them back. Each
 * enum has its own table, and the provider also gets a display title.
 */
#include "Features/AI/AIProvider.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// A single provider exists, so any other stored string fails to parse.
constexpr RawStringTable<AIProvider, 1> providers({{
    {AIProvider::openAI, u"openAI"},
}});

// Both modes can be parsed, even though every request uses the user's own key.
constexpr RawStringTable<AIAuthenticationMode, 2> modes({{
    {AIAuthenticationMode::bringYourOwnKey, u"bringYourOwnKey"},
    {AIAuthenticationMode::backendProxy, u"backendProxy"},
}});

} // namespace

QString toString(AIProvider value)
{
    return providers.toString(value);
}

std::optional<AIProvider> aiProviderFromString(QStringView text)
{
    return providers.fromString(text);
}

QList<AIProvider> allAIProviders()
{
    return providers.allCases();
}

// The title of the provider is its product name.
QString title(AIProvider value)
{
    switch (value) {
    case AIProvider::openAI:
        return QStringLiteral("OpenAI");
    }
    Q_UNREACHABLE();
}

QString toString(AIAuthenticationMode value)
{
    return modes.toString(value);
}

std::optional<AIAuthenticationMode> aiAuthenticationModeFromString(QStringView text)
{
    return modes.fromString(text);
}

QList<AIAuthenticationMode> allAIAuthenticationModes()
{
    return modes.allCases();
}

} // namespace mossleaf
