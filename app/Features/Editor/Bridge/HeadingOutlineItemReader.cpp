/*
 * Reads one heading object from a JSONReader positioned at it. It keeps pos, level and text and
 * skips every other key. It never calls finish(), which leaves that to its caller, so it can also
 * read an item inside a larger payload.
 */
#include "Features/Editor/Bridge/HeadingOutlineItemReader.h"

#include "Document/JSONCodingError.h"

namespace mossleaf {

HeadingOutlineItem HeadingOutlineItemReader::read(JSONReader &reader)
{
    HeadingOutlineItem item;
    bool hasPos = false;
    bool hasLevel = false;
    bool hasText = false;
    QString key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == u"pos") {
            item.pos = reader.readInteger();
            hasPos = true;
        } else if (key == u"level") {
            item.level = reader.readInteger();
            hasLevel = true;
        } else if (key == u"text") {
            item.text = reader.readString();
            hasText = true;
        } else {
            reader.skipValue();
        }
    }
    // A repeated key keeps its last value. Values are not range-checked, so any integer is
    // accepted as a level.
    if (!hasPos || !hasLevel || !hasText)
        throw JSONCodingError::dataCorrupted(QStringLiteral("Heading is incomplete"));
    return item;
}

} // namespace mossleaf
