#pragma once

#include "Foundation/Date.h"

#include <QLocale>
#include <QTimeZone>

namespace mossleaf {

// The one date text of lists and exports: the locale's medium date and short time, such as
// "2024. 3. 5. 오후 2:07" in Korean. Qt has no medium style, so it is the short date with the
// full year.
class DateFormatting
{
public:
    DateFormatting() = delete;

    static QString format(Date date, const QLocale &locale = QLocale(),
                          const QTimeZone &timeZone = QTimeZone::systemTimeZone());
    // The format for QDateTime::toString in that locale.
    static QString formatString(const QLocale &locale);
};

} // namespace mossleaf
