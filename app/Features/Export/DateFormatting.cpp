/*
 * Prints export dates with one pattern built from the system locale: the long date with its
 * weekday token removed, a space, then the short time. The locale and pattern are cached together
 * on first use.
 */
#include "Features/Export/DateFormatting.h"

#include <QLocale>
#include <QRegularExpression>

namespace mossleaf {

namespace {

struct Formats
{
    QLocale locale;
    QString pattern;
};

// Qt's long date names the weekday; the writers print the date alone.
QString longDateWithoutWeekday(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Removes the weekday token with one adjacent comma or dot and the following spaces, so "dddd,
    // MMMM d, yyyy" becomes "MMMM d, yyyy" after trimming.
    static const QRegularExpression weekday(QStringLiteral("[,.]?\\s*dddd[,.]?\\s*"));
    pattern.replace(weekday, QStringLiteral(" "));
    return pattern.trimmed();
}

const Formats &formats()
{
    static const Formats shared = [] {
        const QLocale locale = QLocale::system();
        return Formats{locale, longDateWithoutWeekday(locale) + QLatin1Char(' ') +
                                   locale.timeFormat(QLocale::ShortFormat)};
    }();
    return shared;
}

} // namespace

QString DateFormatting::format(Date date)
{
    const Formats &shared = formats();
    return shared.locale.toString(date.toDateTime().toLocalTime(), shared.pattern);
}

} // namespace mossleaf
