/*
 * Turns the network library's reply errors into a small set of failure kinds. Each kind carries a
 * fixed message in the application's language, which is passed to the MossleafError base at
 * construction.
 */
#include "Features/AI/AITransportError.h"

namespace mossleaf {

namespace {

QString messageFor(AITransportError::Kind kind)
{
    switch (kind) {
    case AITransportError::Kind::timedOut:
        return QStringLiteral("AI 서버의 응답 시간이 초과되었습니다.");
    case AITransportError::Kind::hostNotFound:
        return QStringLiteral("AI 서버 주소를 찾을 수 없습니다.");
    case AITransportError::Kind::connectionRefused:
        return QStringLiteral("AI 서버에 연결할 수 없습니다.");
    case AITransportError::Kind::connectionLost:
        return QStringLiteral("AI 서버와의 연결이 끊어졌습니다.");
    case AITransportError::Kind::secureConnection:
        return QStringLiteral("AI 서버와 보안 연결을 맺지 못했습니다.");
    case AITransportError::Kind::other:
        return QStringLiteral("AI 서버와 통신하지 못했습니다.");
    }
    // Every Kind returns above; this line tells the compiler that control cannot fall out of the
    // switch without a value.
    Q_UNREACHABLE();
}

} // namespace

AITransportError::AITransportError(Kind kind) : MossleafError(messageFor(kind)), m_kind(kind) {}

AITransportError AITransportError::fromReplyError(QNetworkReply::NetworkError error)
{
    switch (error) {
    // OperationCanceledError comes from an abort. Under this function's contract such an abort can
    // only be the idle time-out, so it is grouped with TimeoutError.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return AITransportError(Kind::timedOut);
    case QNetworkReply::HostNotFoundError:
        return AITransportError(Kind::hostNotFound);
    case QNetworkReply::ConnectionRefusedError:
        return AITransportError(Kind::connectionRefused);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return AITransportError(Kind::connectionLost);
    case QNetworkReply::SslHandshakeFailedError:
        return AITransportError(Kind::secureConnection);
    // Every other code, including HTTP-level and proxy errors, gets the generic message.
    default:
        return AITransportError(Kind::other);
    }
}

} // namespace mossleaf
