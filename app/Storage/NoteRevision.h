#pragma once

#include "Foundation/Date.h"
#include "Storage/NoteRevisionReason.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace mossleaf {

// A stored snapshot of a note's body and plain text; never changed once stored.
struct NoteRevision
{
    QUuid id = QUuid::createUuid();
    QUuid noteID;
    QByteArray documentJSON;
    QString plainText;
    NoteRevisionReason reason = NoteRevisionReason::periodicEdit;
    Date createdAt = Date::now();

    // Keys are the field names; absent optionals are left out. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static NoteRevision fromJson(const QJsonObject &object);

    bool operator==(const NoteRevision &) const = default;
};

} // namespace mossleaf
