#pragma once

#include "Foundation/Date.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace mossleaf {

// A provider's short summary of one stored note.
struct RemoteNote
{
    QString id;
    QString title;
    Date updatedAt;
    QString contentHash;
    // SHA-256 of the stored body, when the store holds it beside the note and the copy listed is
    // the one a download reads; it lets a sync see an unchanged copy without reading it.
    std::optional<QString> documentHash;

    // Member names are the field names, documentHash left out when absent; fromJson throws
    // DecodingError on a missing member.
    QJsonObject toJson() const;
    static RemoteNote fromJson(const QJsonObject &object);

    bool operator==(const RemoteNote &) const = default;
};

} // namespace mossleaf
