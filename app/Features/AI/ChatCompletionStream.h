#pragma once

#include "Features/AI/SSELineReader.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <exception>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace mossleaf {

// One streamed answer: pieces arrive as the service sends them, then one finished(). Cancelling or
// destroying the stream aborts the request, and nothing is signalled after that.
class ChatCompletionStream : public QObject
{
    Q_OBJECT

public:
    // The error text of a failed request is read up to the line that takes it past this many bytes.
    static constexpr qsizetype errorTextLimit = 4000;
    // The most bytes read from the reply in one turn of the event loop.
    static constexpr qsizetype readSliceBytes = 64 * 1024;

    ~ChatCompletionStream() override;

    void cancel();
    bool isFinished() const { return m_finished; }
    // Why the stream ended, or null when it ended normally (or has not ended).
    std::exception_ptr error() const { return m_error; }

Q_SIGNALS:
    void pieceReceived(const QString &piece);
    void finished();

private:
    friend class OpenAIClient;

    explicit ChatCompletionStream(QObject *parent);
    void start(const QNetworkRequest &request, const QByteArray &body);
    // Ends the stream on the next turn of the event loop, so the caller can connect first.
    void failLater(std::exception_ptr error);
    void readAvailable();
    void replyFinished();
    // After the reply's last byte was read: the stream's end, or the failure it reports.
    void finishReply();
    void handleLines(const QList<QString> &lines);
    void end(std::exception_ptr error);
    void stopReply();

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    SSELineReader m_lines;
    bool m_statusChecked = false;
    bool m_readScheduled = false;
    bool m_replyDone = false;
    bool m_failedStatus = false;
    QString m_errorText;
    qsizetype m_errorTextBytes = 0;
    bool m_finished = false;
    std::exception_ptr m_error;
};

} // namespace mossleaf
