/*
 * Converts each incoming message type to and from the exact name the page posts, through one
 * shared table so that both directions use the same names.
 */
#include "Features/Editor/Bridge/IncomingBridgeMessageType.h"

#include "Foundation/RawStringTable.h"

namespace mossleaf {

namespace {

// The eight entries cover every enumerator in the header, each with its own name.
constexpr RawStringTable<IncomingBridgeMessageType, 8> rawStrings({{
    {IncomingBridgeMessageType::ready, u"ready"},
    {IncomingBridgeMessageType::docChanged, u"docChanged"},
    {IncomingBridgeMessageType::headingsChanged, u"headingsChanged"},
    {IncomingBridgeMessageType::selectionChanged, u"selectionChanged"},
    {IncomingBridgeMessageType::openExternalLink, u"openExternalLink"},
    {IncomingBridgeMessageType::saveAttachment, u"saveAttachment"},
    {IncomingBridgeMessageType::openAttachment, u"openAttachment"},
    {IncomingBridgeMessageType::error, u"error"},
}});

} // namespace

QString toString(IncomingBridgeMessageType type)
{
    return rawStrings.toString(type);
}

std::optional<IncomingBridgeMessageType> incomingBridgeMessageTypeFromString(QStringView text)
{
    // A name absent from the table, including one that differs only in case, yields nullopt.
    return rawStrings.fromString(text);
}

} // namespace mossleaf
