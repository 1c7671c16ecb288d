/*
 * Builds and sends OpenAI-style chat-completion and model-list requests, and maps their outcomes
 * to the app's errors. endpoint checks and joins the base URL. baseRequest adds the bearer key,
 * the timeout and a same-origin redirect policy, and makeRequest adds the JSON body.
 * streamChatCompletion hands the request to a ChatCompletionStream, while testConnection runs a
 * GET itself and settles a QFuture. validate turns a status, a Retry-After header and a body into
 * success or one thrown error, and parseSSELine turns one event-stream line into a piece of
 * content or the end marker.
 */
#include "Features/AI/OpenAIClient.h"

#include "Features/AI/AIClientError.h"
#include "Features/AI/AITransportError.h"
#include "Features/AI/ChatCompletionStream.h"
#include "Storage/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QStringDecoder>
#include <cmath>
#include <memory>

namespace mossleaf {

namespace {

bool isLoopbackHost(const QString &host)
{
    // Only these three literal spellings count, so plain http to any other loopback form is
    // refused.
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host == QLatin1String("localhost");
}

int transferTimeoutMilliseconds(double seconds)
{
    // NaN is handled before the clamp and falls back to 60 seconds. Otherwise 30 becomes 30000,
    // zero or a negative value becomes 1 ms, and anything above the int range becomes INT_MAX.
    if (std::isnan(seconds))
        return 60000;
    return int(std::clamp(seconds * 1000.0, 1.0, double(std::numeric_limits<int>::max())));
}

QNetworkRequest baseRequest(const QUrl &url, const AISettings &settings, const QString &apiKey)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + apiKey.toUtf8());
    request.setTransferTimeout(transferTimeoutMilliseconds(settings.timeoutSeconds));
    // The key must not follow a redirect to anyone else.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// Spaces, tabs and the other space separators; line ends are never part of a line here.
QStringView trimmedSpaces(QStringView text)
{
    const auto isSpace = [](QChar c) {
        return c == u'\t' || c.category() == QChar::Separator_Space;
    };
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

std::optional<double> retryAfterSeconds(const QByteArray &header)
{
    bool ok = false;
    // Only a plain number of seconds is understood. A date, a negative value or infinity gives no
    // hint.
    const double seconds = header.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    return seconds;
}

} // namespace

QUrl OpenAIClient::endpoint(const AISettings &settings, const QString &path)
{
    const std::optional<QUrl> base = settings.baseURL();
    // A URL without a host, such as a bare path, is rejected just like one that fails to parse.
    if (!base || base->host().isEmpty())
        throw AIClientError::invalidBaseURL();
    const QString scheme = base->scheme();
    // https is allowed for any host, but http only for a loopback host. Any other scheme throws.
    if (scheme != QLatin1String("https") &&
        !(scheme == QLatin1String("http") && isLoopbackHost(base->host())))
        throw AIClientError::invalidBaseURL();
    QUrl url = *base;
    QString basePath = url.path();
    // All trailing slashes are removed so that exactly one separates base and path. A base path of
    // "/v1//" with "models" gives "/v1/models", and an empty base path gives "/models".
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + u'/' + path);
    return url;
}

OpenAIClient::Request OpenAIClient::makeRequest(const QList<AIChatMessage> &messages,
                                                const AISettings &settings, const QString &apiKey,
                                                bool stream)
{
    // The URL is checked before the key, which decides the error a caller sees when both are
    // wrong.
    const QUrl url = endpoint(settings, QStringLiteral("chat/completions"));
    if (apiKey.isEmpty())
        throw AIClientError::missingAPIKey();
    QNetworkRequest request = baseRequest(url, settings, apiKey);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QJsonArray wireMessages;
    for (const AIChatMessage &message : messages) {
        wireMessages.append(QJsonObject{{QStringLiteral("role"), toString(message.role)},
                                        {QStringLiteral("content"), message.content}});
    }
    // temperature and max_tokens are sent exactly as stored; nothing here checks their range.
    const QJsonObject body{
        {QStringLiteral("model"), settings.modelID},
        {QStringLiteral("messages"), wireMessages},
        {QStringLiteral("temperature"), settings.temperature},
        {QStringLiteral("max_tokens"), settings.maxOutputTokens},
        {QStringLiteral("stream"), stream},
    };
    return {request, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

void OpenAIClient::validate(std::optional<int> status, const QByteArray &retryAfter,
                            const std::optional<QString> &body)
{
    // No status at all means no HTTP response arrived, and that is reported as a network error.
    if (!status)
        throw AIClientError::network();
    if (*status >= 200 && *status <= 299)
        return;
    if (*status == 401)
        throw AIClientError::invalidAPIKey();
    // A 429 whose body names an exhausted quota or billing limit is a billing problem, not a rate
    // limit. A missing or undecodable body falls through to the rate-limit error.
    if (*status == 429 && isQuotaExhausted(body))
        throw AIClientError::billingRequired();
    if (*status == 429)
        throw AppError::apiRateLimited(retryAfterSeconds(retryAfter));
    if (*status >= 500 && *status <= 599)
        throw AIClientError::serverError(*status);
    // Any other status outside 2xx, including 3xx and the remaining 4xx codes, becomes httpError
    // with its number.
    throw AIClientError::httpError(*status);
}

std::optional<SSEFragment> OpenAIClient::parseSSELine(const QString &line)
{
    // Lines without the data field, such as comments or event and id lines, yield nothing.
    if (!line.startsWith(QLatin1String("data:")))
        return std::nullopt;
    // Skips the five characters of "data:" and the spaces around the payload.
    const QStringView payload = trimmedSpaces(QStringView(line).mid(5));
    if (payload.isEmpty())
        return std::nullopt;
    // The literal end marker is recognised before any JSON parsing.
    if (payload == QLatin1String("[DONE]"))
        return SSEFragment::done();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue choices = document.object().value(QStringLiteral("choices"));
    if (!choices.isArray())
        return std::nullopt;
    // Every choice must decode, as the chunk does as a whole; only the first is read.
    std::optional<QString> firstContent;
    bool first = true;
    for (const QJsonValue &choice : choices.toArray()) {
        const QJsonValue delta = choice.toObject().value(QStringLiteral("delta"));
        // A choice or delta that isn't an object rejects the whole line, even when the first
        // choice was fine.
        if (!choice.isObject() || !delta.isObject())
            return std::nullopt;
        const QJsonValue content = delta.toObject().value(QStringLiteral("content"));
        // content may be absent or null, but any other type that isn't a string rejects the line.
        if (!content.isUndefined() && !content.isNull() && !content.isString())
            return std::nullopt;
        if (first && content.isString())
            firstContent = content.toString();
        first = false;
    }
    // An empty choices list, or a first choice without string content, yields nothing. An empty
    // string still counts as a content fragment.
    if (!firstContent)
        return std::nullopt;
    return SSEFragment::content(*firstContent);
}

bool OpenAIClient::isQuotaExhausted(const std::optional<QString> &body)
{
    // This is a plain substring match on the raw body, not a JSON parse.
    return body && (body->contains(QLatin1String("insufficient_quota")) ||
                    body->contains(QLatin1String("billing_hard_limit_reached")));
}

ChatCompletionStream *OpenAIClient::streamChatCompletion(const QList<AIChatMessage> &messages,
                                                         const AISettings &settings,
                                                         const QString &apiKey,
                                                         QObject *parent) const
{
    // The stream is created before the request is built, so that every failure, even an invalid
    // URL or an empty key, can be reported through it.
    auto *stream = new ChatCompletionStream(parent);
    try {
        const Request request = makeRequest(messages, settings, apiKey, true);
        stream->start(request.request, request.body);
    } catch (...) {
        // Hands the caught error to the stream instead of letting it escape this call.
        stream->failLater(std::current_exception());
    }
    return stream;
}

QFuture<void> OpenAIClient::testConnection(const AISettings &settings, const QString &apiKey) const
{
    // The promise is shared so that the reply handler can still settle it after this function has
    // returned.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    QUrl url;
    try {
        // A bad base URL fails the future at once, without any network request.
        url = endpoint(settings, QStringLiteral("models"));
    } catch (...) {
        promise->setException(std::current_exception());
        promise->finish();
        return future;
    }
    // Each test uses its own manager. The manager is deleted later from inside the finished
    // handler, which is connected with the manager as its context.
    auto *network = new QNetworkAccessManager;
    QNetworkReply *reply = network->get(baseRequest(url, settings, apiKey));
    QObject::connect(reply, &QNetworkReply::finished, network, [promise, reply, network] {
        network->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        try {
            // A transport error wins only when no HTTP status arrived. When there is a status,
            // even an error reply is judged by its code, so a 401 still reads as an invalid key.
            if (!status.isValid() && reply->error() != QNetworkReply::NoError)
                throw AITransportError::fromReplyError(reply->error());
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decoder.decode(reply->readAll());
            // A body that isn't valid UTF-8 is passed on as nothing, which affects only the quota
            // check.
            const std::optional<QString> body =
                decoder.hasError() ? std::nullopt : std::optional(text);
            validate(status.isValid() ? std::optional(status.toInt()) : std::nullopt,
                     reply->rawHeader("Retry-After"), body);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        // The promise is finished on every path, whether or not an exception was set.
        promise->finish();
    });
    return future;
}

} // namespace mossleaf
