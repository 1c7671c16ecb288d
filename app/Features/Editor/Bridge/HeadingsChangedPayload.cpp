/*
 * Decodes the headingsChanged payload by walking the JSON object member by member, reading each
 * element of the headings array through HeadingOutlineItemReader and skipping every other key.
 */
#include "Features/Editor/Bridge/HeadingsChangedPayload.h"

#include "Document/JSONCodingError.h"
#include "Document/JSONReader.h"
#include "Features/Editor/Bridge/HeadingOutlineItemReader.h"

namespace mossleaf {

HeadingsChangedPayload HeadingsChangedPayload::decode(const QByteArray &json)
{
    JSONReader reader(json);
    HeadingsChangedPayload payload;
    bool hasHeadings = false;
    QString key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == u"headings") {
            // A repeated headings key clears first, so only the last array survives.
            payload.headings.clear();
            reader.beginArray();
            while (reader.nextElement())
                payload.headings.append(HeadingOutlineItemReader::read(reader));
            hasHeadings = true;
        } else {
            reader.skipValue();
        }
    }
    reader.finish();
    // An empty array is accepted; only a missing key is refused.
    if (!hasHeadings)
        throw JSONCodingError::dataCorrupted(QStringLiteral("headingsChanged without headings"));
    return payload;
}

} // namespace mossleaf
