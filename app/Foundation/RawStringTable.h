#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>

namespace mossleaf {

// The one table of an enumeration stored by raw strings: gives both directions and the list of
// all cases in table order. Reading matches exactly, letter case included.
template <typename Enum, std::size_t Count> class RawStringTable
{
public:
    constexpr explicit RawStringTable(std::array<std::pair<Enum, QStringView>, Count> entries)
        : m_entries(entries)
    {
    }

    QString toString(Enum value) const
    {
        for (const auto &[entry, raw] : m_entries) {
            if (entry == value)
                return raw.toString();
        }
        return QString();
    }

    std::optional<Enum> fromString(QStringView text) const
    {
        for (const auto &[entry, raw] : m_entries) {
            if (raw == text)
                return entry;
        }
        return std::nullopt;
    }

    QList<Enum> allCases() const
    {
        QList<Enum> cases;
        for (const auto &entry : m_entries)
            cases.append(entry.first);
        return cases;
    }

private:
    std::array<std::pair<Enum, QStringView>, Count> m_entries;
};

} // namespace mossleaf
