#pragma once

#include "Foundation/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace mossleaf {

// The children listing of the drive's application folder; further pages are not read.
struct DriveItemListResponse
{
    struct Item
    {
        QString name;
        Date lastModifiedDateTime;

        bool operator==(const Item &) const = default;
    };

    QList<Item> value;

    // Throws DecodingError; one bad item fails the whole listing.
    static DriveItemListResponse decode(const QByteArray &bytes);

    bool operator==(const DriveItemListResponse &) const = default;
};

} // namespace mossleaf
