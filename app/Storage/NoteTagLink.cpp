/*
 * Converts a note-to-tag link to and from JSON with both ids as text; fromJson throws
 * DecodingError when either id key is missing or not a string.
 */
#include "Storage/NoteTagLink.h"

#include "Foundation/UuidText.h"
#include "Storage/JsonRecordReader.h"

namespace mossleaf {

QJsonObject NoteTagLink::toJson() const
{
    return {
        {QStringLiteral("noteID"), UuidText::toText(noteID)},
        {QStringLiteral("tagID"), UuidText::toText(tagID)},
    };
}

NoteTagLink NoteTagLink::fromJson(const QJsonObject &object)
{
    const JsonRecordReader reader(object);
    return {reader.uuid(QStringLiteral("noteID")), reader.uuid(QStringLiteral("tagID"))};
}

} // namespace mossleaf
