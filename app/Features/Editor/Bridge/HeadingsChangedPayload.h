#pragma once

#include "Features/Editor/Bridge/HeadingOutlineItem.h"

#include <QByteArray>
#include <QList>

namespace mossleaf {

// Payload of "headingsChanged": the whole outline.
struct HeadingsChangedPayload
{
    QList<HeadingOutlineItem> headings;

    // Reads the payload's JSON text; throws JSONCodingError.
    static HeadingsChangedPayload decode(const QByteArray &json);
};

} // namespace mossleaf
