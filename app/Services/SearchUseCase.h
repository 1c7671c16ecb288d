#pragma once

#include "Services/SearchFilters.h"
#include "Services/SearchHit.h"

#include <QList>
#include <QString>
#include <memory>

namespace mossleaf {

class SearchIndexService;

// The search behind the note list: at most 200 hits in the index's order.
class SearchUseCase
{
public:
    static constexpr int resultLimit = 200;

    explicit SearchUseCase(std::shared_ptr<SearchIndexService> searchIndex);

    QList<SearchHit> search(const QString &query, const SearchFilters &filters = {}) const;

private:
    std::shared_ptr<SearchIndexService> m_searchIndex;
};

} // namespace mossleaf
