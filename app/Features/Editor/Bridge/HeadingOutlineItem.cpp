/*
 * Decodes one standalone heading. HeadingOutlineItemReader reads the object, and finish() is
 * called here because that reader never calls it.
 */
#include "Features/Editor/Bridge/HeadingOutlineItem.h"

#include "Document/JSONReader.h"
#include "Features/Editor/Bridge/HeadingOutlineItemReader.h"

namespace mossleaf {

HeadingOutlineItem HeadingOutlineItem::decode(const QByteArray &json)
{
    JSONReader reader(json);
    HeadingOutlineItem item = HeadingOutlineItemReader::read(reader);
    reader.finish();
    return item;
}

} // namespace mossleaf
