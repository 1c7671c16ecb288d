#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// The record a sync folder package keeps in "metadata.json".
struct SyncMetadata
{
    QUuid noteID;
    QString title;
    Date updatedAt;
    QString contentHash;
    QString deviceID;
    // SHA-256 of "document.json", so a body torn from its metadata is never applied. Packages
    // written by other programs lack it and go unverified.
    std::optional<QString> documentHash;

    // Compact JSON with sorted keys; the date in whole seconds.
    QByteArray encoded() const;
    // Nullopt unless the bytes are an object holding every required member with its type.
    static std::optional<SyncMetadata> decode(const QByteArray &bytes);

    bool operator==(const SyncMetadata &) const = default;
};

} // namespace mossleaf
