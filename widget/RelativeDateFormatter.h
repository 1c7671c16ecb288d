#pragma once

#include "Foundation/Date.h"

#include <QString>

namespace mossleaf {

// A date relative to now in Korean, numeric and abbreviated: the largest calendar unit that is
// not zero, as "3분 전", "2주 전" or, ahead, "5분 후". Calendar units follow the local time zone.
class RelativeDateFormatter
{
public:
    static QString format(Date date, Date now);
};

} // namespace mossleaf
