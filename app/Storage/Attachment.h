#pragma once

#include "Foundation/Date.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace mossleaf {

// Metadata of one attachment file. No table stores it; the store works with identifiers and
// names only.
struct Attachment
{
    QUuid id = QUuid::createUuid();
    QUuid noteID;
    QString storedFileName;
    QString originalFileName;
    QString mimeType;
    qint64 byteSize = 0;
    Date createdAt = Date::now();

    // Keys are the field names; absent optionals are left out. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static Attachment fromJson(const QJsonObject &object);

    bool operator==(const Attachment &) const = default;
};

} // namespace mossleaf
