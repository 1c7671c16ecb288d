#pragma once

#include "Foundation/MossleafError.h"

#include <QNetworkReply>

namespace mossleaf {

// A request that never got an answer: the connection, not the service, failed. The texts are the
// application's own, never the network library's English ones.
class AITransportError : public MossleafError
{
public:
    enum class Kind {
        timedOut,
        hostNotFound,
        connectionRefused,
        connectionLost,
        secureConnection,
        other
    };

    explicit AITransportError(Kind kind);

    // The failure of a reply that the application did not cancel itself; an abort it reports can
    // only be the idle time-out.
    static AITransportError fromReplyError(QNetworkReply::NetworkError error);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace mossleaf
