/*
 * Streams one chat completion over a POST reply. readAvailable() reads at most one slice per
 * event-loop turn, and SSELineReader splits the bytes into lines. handleLines() turns each line
 * into a piece, or gathers it as error text when the HTTP status is outside 2xx. Once every byte
 * has been read, finishReply() flushes the last line and decides the outcome. end() aborts and
 * releases the reply, sets m_finished and emits finished(), and each handler checks m_finished
 * before acting.
 */
#include "Features/AI/ChatCompletionStream.h"

#include "Features/AI/AITransportError.h"
#include "Features/AI/OpenAIClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace mossleaf {

ChatCompletionStream::ChatCompletionStream(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

ChatCompletionStream::~ChatCompletionStream()
{
    stopReply();
}

void ChatCompletionStream::cancel()
{
    stopReply();
    // Set after stopReply(), so a pending failLater() or a queued readAvailable() finds the stream
    // finished and does nothing. A cancel emits no finished().
    m_finished = true;
}

void ChatCompletionStream::start(const QNetworkRequest &request, const QByteArray &body)
{
    m_reply = m_network->post(request, body);
    connect(m_reply, &QNetworkReply::readyRead, this, &ChatCompletionStream::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &ChatCompletionStream::replyFinished);
}

void ChatCompletionStream::failLater(std::exception_ptr error)
{
    QTimer::singleShot(0, this, [this, error] {
        if (!m_finished)
            end(error);
    });
}

void ChatCompletionStream::readAvailable()
{
    m_readScheduled = false;
    if (m_finished || !m_reply)
        return;
    if (!m_statusChecked) {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Checked once, on the first data. A missing status counts as success; for example, 429
        // sets m_failedStatus and 204 does not.
        m_failedStatus = status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
        m_statusChecked = true;
    }
    handleLines(m_lines.feed(m_reply->read(readSliceBytes)));
    if (m_finished)
        return;
    if (m_reply->bytesAvailable() > 0) {
        // The rest waits for the next turn of the event loop, so a burst of the stream never
        // holds the GUI thread for long.
        if (!std::exchange(m_readScheduled, true))
            QMetaObject::invokeMethod(this, &ChatCompletionStream::readAvailable,
                                      Qt::QueuedConnection);
        return;
    }
    if (m_replyDone)
        finishReply();
}

void ChatCompletionStream::replyFinished()
{
    if (m_finished)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Only a reply with an error and no HTTP status is a transport failure. A reply that has a
    // status still has its body drained, so an error text can be read from it.
    if (!status.isValid() && m_reply->error() != QNetworkReply::NoError) {
        end(std::make_exception_ptr(AITransportError::fromReplyError(m_reply->error())));
        return;
    }
    // The stream ends once every byte the reply still holds has been read.
    m_replyDone = true;
    readAvailable();
}

void ChatCompletionStream::finishReply()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    handleLines(m_lines.finish());
    if (m_finished)
        return;
    if (m_failedStatus) {
        try {
            // validate() gets the status, the Retry-After header and the gathered text, and ends
            // the stream only if it throws; otherwise the checks below decide.
            OpenAIClient::validate(status.toInt(), m_reply->rawHeader("Retry-After"), m_errorText);
        } catch (...) {
            end(std::current_exception());
            return;
        }
    }
    // A successful status whose body broke off is a lost connection, not a finished answer.
    if (m_reply->error() != QNetworkReply::NoError && !m_failedStatus) {
        end(std::make_exception_ptr(AITransportError::fromReplyError(m_reply->error())));
        return;
    }
    end(nullptr);
}

void ChatCompletionStream::handleLines(const QList<QString> &lines)
{
    for (const QString &line : lines) {
        if (m_finished)
            return;
        if (m_failedStatus) {
            m_errorText += line;
            m_errorTextBytes += line.toUtf8().size();
            // Once the text passes 4000 bytes it is judged at once, without waiting for the rest
            // of the body, and the stream ends only if validate() throws.
            if (m_errorTextBytes > errorTextLimit) {
                const QVariant status =
                    m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                const QByteArray retryAfter = m_reply->rawHeader("Retry-After");
                try {
                    OpenAIClient::validate(status.toInt(), retryAfter, m_errorText);
                } catch (...) {
                    end(std::current_exception());
                }
                return;
            }
            continue;
        }
        const std::optional<SSEFragment> fragment = OpenAIClient::parseSSELine(line);
        if (!fragment)
            continue;
        // A done fragment ends the stream successfully even if the reply still holds bytes. Lines
        // that parse to nothing are skipped.
        if (fragment->kind == SSEFragment::Kind::done) {
            end(nullptr);
            return;
        }
        Q_EMIT pieceReceived(fragment->text);
    }
}

void ChatCompletionStream::end(std::exception_ptr error)
{
    stopReply();
    m_finished = true;
    m_error = error;
    Q_EMIT finished();
}

void ChatCompletionStream::stopReply()
{
    if (!m_reply)
        return;
    // m_reply is cleared before abort(), so anything reached from the abort sees no reply, and
    // deleteLater() puts off deletion until control returns to the event loop.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

} // namespace mossleaf
