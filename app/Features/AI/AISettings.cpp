/*
 * Saves and loads AI settings as a compact JSON object. Loading is all-or-nothing: every key must
 * be present with the right JSON type and a known raw string, or decode gives nothing. The base
 * URL is parsed only when it is asked for.
 */
#include "Features/AI/AISettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace mossleaf {

namespace {

// Accepts only a JSON number that is whole and within the signed 64-bit range. 100.0 gives 100,
// while 2.5, a string or a missing key gives nothing.
std::optional<qint64> exactInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^63 itself is out of range; every double below it in magnitude converts exactly.
    if (number != std::trunc(number) || std::abs(number) >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

} // namespace

std::optional<QUrl> AISettings::baseURL() const
{
    // Parses in strict mode, so a malformed address is refused instead of being repaired. An empty
    // string is refused explicitly as well.
    const QUrl url(baseURLString, QUrl::StrictMode);
    if (baseURLString.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QByteArray> AISettings::encode() const
{
    // The JSON writer would turn these into null, and the next load would reset every setting.
    if (!std::isfinite(timeoutSeconds) || !std::isfinite(temperature))
        return std::nullopt;
    const QJsonObject object{
        {QStringLiteral("provider"), toString(provider)},
        {QStringLiteral("authenticationMode"), toString(authenticationMode)},
        {QStringLiteral("modelID"), modelID},
        {QStringLiteral("baseURLString"), baseURLString},
        {QStringLiteral("timeoutSeconds"), timeoutSeconds},
        {QStringLiteral("temperature"), temperature},
        {QStringLiteral("maxOutputTokens"), maxOutputTokens},
        {QStringLiteral("systemInstruction"), systemInstruction},
    };
    // Compact output has no whitespace, and decode reads it back with the same key names.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<AISettings> AISettings::decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Text that is not JSON, or JSON that is not an object, is refused as a whole.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing key yields an undefined value, which fails the type test just like a value of the
    // wrong type.
    const auto text = [&](const char *key) -> std::optional<QString> {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    };
    const auto number = [&](const char *key) -> std::optional<double> {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
    };
    const std::optional<QString> providerText = text("provider");
    const std::optional<QString> modeText = text("authenticationMode");
    const std::optional<AIProvider> provider =
        providerText ? aiProviderFromString(*providerText) : std::nullopt;
    const std::optional<AIAuthenticationMode> mode =
        modeText ? aiAuthenticationModeFromString(*modeText) : std::nullopt;
    const std::optional<QString> modelID = text("modelID");
    const std::optional<QString> baseURLString = text("baseURLString");
    const std::optional<double> timeoutSeconds = number("timeoutSeconds");
    const std::optional<double> temperature = number("temperature");
    // A fractional token count such as 512.5 is refused rather than rounded.
    const std::optional<qint64> maxOutputTokens =
        exactInteger(object.value(QStringLiteral("maxOutputTokens")));
    const std::optional<QString> systemInstruction = text("systemInstruction");
    // No field falls back to a default, so a single bad or missing field makes the caller get
    // nothing.
    if (!provider || !mode || !modelID || !baseURLString || !timeoutSeconds || !temperature ||
        !maxOutputTokens || !systemInstruction)
        return std::nullopt;
    // Aggregate initialisation is positional, so this list must follow the member order of
    // AISettings.
    return AISettings{*provider,       *mode,        *modelID,         *baseURLString,
                      *timeoutSeconds, *temperature, *maxOutputTokens, *systemInstruction};
}

} // namespace mossleaf
