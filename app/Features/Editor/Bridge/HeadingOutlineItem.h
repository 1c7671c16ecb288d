#pragma once

#include <QByteArray>
#include <QString>

namespace mossleaf {

// One heading of the open document; pos is the page's position, handed back unchanged.
struct HeadingOutlineItem
{
    qint64 pos = 0;
    qint64 level = 0;
    QString text;

    // Reads the item's JSON text; throws JSONCodingError.
    static HeadingOutlineItem decode(const QByteArray &json);

    bool operator==(const HeadingOutlineItem &other) const = default;
};

} // namespace mossleaf
