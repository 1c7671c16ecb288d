#pragma once

#include "Features/AI/AIProvider.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace mossleaf {

// What the assistant asks of which service: model, address, time-out, creativity, answer length
// and the user's standing instruction. Stored as one JSON object of exactly these eight keys.
struct AISettings
{
    AIProvider provider = AIProvider::openAI;
    AIAuthenticationMode authenticationMode = AIAuthenticationMode::bringYourOwnKey;
    QString modelID = QStringLiteral("gpt-4o-mini");
    QString baseURLString = QStringLiteral("https://api.openai.com/v1");
    double timeoutSeconds = 60.0;
    double temperature = 0.7;
    qint64 maxOutputTokens = 2048;
    QString systemInstruction;

    // The base URL as parsed, absent when the text does not parse as a URL.
    std::optional<QUrl> baseURL() const;

    // Compact JSON; nothing when a number cannot be written (not finite).
    std::optional<QByteArray> encode() const;
    // Every key required with its own type; anything else reads as nothing.
    static std::optional<AISettings> decode(const QByteArray &bytes);

    bool operator==(const AISettings &) const = default;
};

} // namespace mossleaf
