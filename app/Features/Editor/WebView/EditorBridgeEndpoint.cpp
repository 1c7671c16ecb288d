/*
 * Hands each message the page posts over the web channel to the bridge, unchanged.
 */
#include "Features/Editor/WebView/EditorBridgeEndpoint.h"

#include "Features/Editor/Bridge/EditorBridge.h"

namespace mossleaf {

EditorBridgeEndpoint::EditorBridgeEndpoint(EditorBridge *bridge, QObject *parent)
    : QObject(parent), m_bridge(bridge)
{
}

void EditorBridgeEndpoint::postMessage(const QJsonValue &body)
{
    m_bridge->handle(body);
}

} // namespace mossleaf
