/*
 * Formats a Date as locale text using one cached format string per locale name. The string is the
 * short date with any lone two-digit year widened to four digits, a space, then the short time.
 */
#include "Services/DateFormatting.h"

#include <QHash>
#include <QRegularExpression>
#include <mutex>

namespace mossleaf {

QString DateFormatting::format(Date date, const QLocale &locale, const QTimeZone &timeZone)
{
    return locale.toString(date.toDateTime().toTimeZone(timeZone), formatString(locale));
}

QString DateFormatting::formatString(const QLocale &locale)
{
    // Built once per locale: lists format thousands of dates.
    static std::mutex mutex;
    static QHash<QString, QString> formats;
    const std::lock_guard lock(mutex);
    QString &format = formats[locale.name()];
    if (format.isEmpty()) {
        QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
        // The lookarounds match only a yy that is not part of a longer y run, so "yy. M. d."
        // becomes "yyyy. M. d." and an existing yyyy is left alone.
        static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
        dateFormat.replace(twoDigitYear, QStringLiteral("yyyy"));
        format = dateFormat + u' ' + locale.timeFormat(QLocale::ShortFormat);
    }
    return format;
}

} // namespace mossleaf
