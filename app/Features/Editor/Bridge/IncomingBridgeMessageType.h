#pragma once

#include <QString>

#include <optional>

namespace mossleaf {

// The messages the editor page posts to the native side.
enum class IncomingBridgeMessageType {
    ready,
    docChanged,
    headingsChanged,
    selectionChanged,
    openExternalLink,
    saveAttachment,
    openAttachment,
    error,
};

QString toString(IncomingBridgeMessageType type);
// Exact, case-sensitive match without trimming.
std::optional<IncomingBridgeMessageType> incomingBridgeMessageTypeFromString(QStringView text);

} // namespace mossleaf
