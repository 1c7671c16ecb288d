#pragma once

#include <QJsonValue>
#include <QObject>

namespace mossleaf {

class EditorBridge;

// The one object the page can reach through the web channel: it takes posted messages and
// nothing else.
class EditorBridgeEndpoint : public QObject
{
    Q_OBJECT

public:
    EditorBridgeEndpoint(EditorBridge *bridge, QObject *parent);

public Q_SLOTS:
    void postMessage(const QJsonValue &body);

private:
    EditorBridge *m_bridge;
};

} // namespace mossleaf
