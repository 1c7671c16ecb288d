#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace mossleaf {

// One note as a sync provider stores and returns it.
struct SyncDocument
{
    QUuid noteID;
    QString title;
    // The note's body byte for byte as the note stores it.
    QByteArray documentJSON;
    QString plainText;
    Date updatedAt;
    // SHA-256 of the plain text, the hash peers compare.
    QString contentHash;
    std::optional<QString> baseRevision;
    QString deviceID;

    // Member names are the field names; baseRevision is left out when absent. fromJson throws
    // DecodingError when any other member is missing or has the wrong type.
    QJsonObject toJson() const;
    static SyncDocument fromJson(const QJsonObject &object);

    bool operator==(const SyncDocument &) const = default;
};

} // namespace mossleaf
