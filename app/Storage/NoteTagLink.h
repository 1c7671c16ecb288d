#pragma once

#include <QJsonObject>
#include <QUuid>

namespace mossleaf {

// One note-to-tag link, a row of "note_tag".
struct NoteTagLink
{
    QUuid noteID;
    QUuid tagID;

    // Keys are the field names; absent optionals are left out. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static NoteTagLink fromJson(const QJsonObject &object);

    bool operator==(const NoteTagLink &) const = default;
};

} // namespace mossleaf
