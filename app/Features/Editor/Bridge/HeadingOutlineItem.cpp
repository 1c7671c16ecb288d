#include "Features/Editor/Bridge/HeadingOutlineItem.h"

#include "Features/Editor/Bridge/HeadingOutlineItemReader.h"
#include "Features/Editor/Bridge/JSONReader.h"

namespace mossleaf {

HeadingOutlineItem HeadingOutlineItem::decode(const QByteArray &json)
{
    JSONReader reader(json);
    HeadingOutlineItem item = HeadingOutlineItemReader::read(reader);
    reader.finish();
    return item;
}

} // namespace mossleaf
