#pragma once

#include "Foundation/Date.h"

#include <QJsonObject>
#include <QString>

namespace mossleaf {

// A provider's short summary of one stored note.
struct RemoteNote
{
    QString id;
    QString title;
    Date updatedAt;
    QString contentHash;

    // Member names are the field names; fromJson throws DecodingError on a missing member.
    QJsonObject toJson() const;
    static RemoteNote fromJson(const QJsonObject &object);

    bool operator==(const RemoteNote &) const = default;
};

} // namespace mossleaf
