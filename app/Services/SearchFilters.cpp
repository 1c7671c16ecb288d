/*
 * Empty only when no optional field is set and favoritesOnly is false.
 */
#include "Services/SearchFilters.h"

namespace mossleaf {

bool SearchFilters::isEmpty() const
{
    return !folderID && !tagID && !favoritesOnly && !createdAfter && !createdBefore &&
           !updatedAfter && !updatedBefore;
}

} // namespace mossleaf
