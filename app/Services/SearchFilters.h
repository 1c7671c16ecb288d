#pragma once

#include "Foundation/Date.h"

#include <QUuid>
#include <optional>

namespace mossleaf {

// The narrowing of a search; every field that is set applies (AND). Date bounds are inclusive.
struct SearchFilters
{
    std::optional<QUuid> folderID;
    std::optional<QUuid> tagID;
    bool favoritesOnly = false;
    std::optional<Date> createdAfter;
    std::optional<Date> createdBefore;
    std::optional<Date> updatedAfter;
    std::optional<Date> updatedBefore;

    bool isEmpty() const;

    bool operator==(const SearchFilters &) const = default;
};

} // namespace mossleaf
