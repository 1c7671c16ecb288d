#pragma once

#include "Foundation/Date.h"

#include <QString>

namespace mossleaf {

// The one way the export writers print a note's dates: the user's long date without the
// weekday, then the short time, in the user's time zone.
class DateFormatting
{
public:
    DateFormatting() = delete;

    static QString format(Date date);
};

} // namespace mossleaf
