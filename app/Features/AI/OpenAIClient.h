#pragma once

#include "Features/AI/AIChatMessage.h"
#include "Features/AI/AISettings.h"
#include "Features/AI/SSEFragment.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <optional>

class QObject;

namespace mossleaf {

class ChatCompletionStream;

// The OpenAI chat-completions client: a streamed answer and a key check. Holds nothing; the
// messages, settings and key come with every call. The key only ever travels over https, or over
// http to this machine.
class OpenAIClient
{
public:
    struct Request
    {
        QNetworkRequest request;
        QByteArray body;
    };

    // Starts the request at once; every failure arrives as the stream's error, never from the
    // call. The stream belongs to `parent`.
    ChatCompletionStream *streamChatCompletion(const QList<AIChatMessage> &messages,
                                               const AISettings &settings, const QString &apiKey,
                                               QObject *parent = nullptr) const;
    // Asks for the models list: finishes when the service accepted the key, fails otherwise.
    // Runs on the calling thread's event loop.
    QFuture<void> testConnection(const AISettings &settings, const QString &apiKey) const;

    // The completion request. Throws invalidBaseURL before missingAPIKey.
    static Request makeRequest(const QList<AIChatMessage> &messages, const AISettings &settings,
                               const QString &apiKey, bool stream);
    // Returns for a success status, otherwise throws the mapped error. No status means no HTTP
    // response.
    static void validate(std::optional<int> status, const QByteArray &retryAfter,
                         const std::optional<QString> &body);
    static std::optional<SSEFragment> parseSSELine(const QString &line);
    static bool isQuotaExhausted(const std::optional<QString> &body);
    // The base URL with the path appended after exactly one slash. Throws invalidBaseURL for a
    // URL that does not parse, and for one that would send the key in clear to another machine.
    static QUrl endpoint(const AISettings &settings, const QString &path);
};

} // namespace mossleaf
