#pragma once

#include <QDateTime>
#include <compare>
#include <optional>

namespace mossleaf {

// A point in time as the database stores it: seconds since 1970 UTC as a double. Kept as the
// exact double so that an update time read back from the database compares equal when written
// again (QDateTime keeps only milliseconds).
class Date
{
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : m_seconds(secondsSince1970) {}

    static Date now();
    static Date fromDateTime(const QDateTime &dateTime);
    // Accepts ISO 8601 with or without fractional seconds; nullopt when the text is not a date.
    static std::optional<Date> fromIso8601(const QString &text);

    constexpr double secondsSince1970() const { return m_seconds; }
    QDateTime toDateTime() const;
    // ISO 8601 in UTC with a "Z" suffix and whole seconds, the form the JSON files use.
    QString toIso8601() const;

    constexpr Date addingSeconds(double seconds) const { return Date(m_seconds + seconds); }
    constexpr double secondsSince(Date other) const { return m_seconds - other.m_seconds; }

    constexpr bool operator==(const Date &) const = default;
    constexpr auto operator<=>(const Date &) const = default;

private:
    double m_seconds = 0;
};

} // namespace mossleaf
