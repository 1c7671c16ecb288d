/*
 * Forwards each note-list search, with its filters, to the shared search index, passing
 * resultLimit as the hit limit.
 */
#include "Services/SearchUseCase.h"

#include "Services/SearchIndexService.h"

namespace mossleaf {

SearchUseCase::SearchUseCase(std::shared_ptr<SearchIndexService> searchIndex)
    : m_searchIndex(std::move(searchIndex))
{
}

QList<SearchHit> SearchUseCase::search(const QString &query, const SearchFilters &filters) const
{
    return m_searchIndex->search(query, filters, resultLimit);
}

} // namespace mossleaf
