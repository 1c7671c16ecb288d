/*
 * Turns a list of search hits into rows, building each hit's highlighted snippet and date text
 * once in reset so that data() only reads them; m_rows stays aligned index for index with m_hits.
 */
#include "Features/NoteList/SearchHitListModel.h"

#include "Services/DateFormatting.h"

namespace mossleaf {

SearchHitListModel::SearchHitListModel(QObject *parent) : QAbstractListModel(parent) {}

void SearchHitListModel::reset(const QList<SearchHit> &hits, const QString &query)
{
    beginResetModel();
    m_hits = hits;
    m_rows.clear();
    m_rows.reserve(hits.size());
    for (const SearchHit &hit : hits) {
        // Snippets depend on the query, so a new query needs a new reset.
        m_rows.append({SearchSnippetBuilder::highlightedSnippet(hit.snippet, query),
                       DateFormatting::format(hit.updatedAt)});
    }
    endResetModel();
}

int SearchHitListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant SearchHitListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_hits.at(index.row()).title;
    case IdRole:
        return m_hits.at(index.row()).noteID;
    case DateRole:
        return m_rows.at(index.row()).date;
    default:
        return {};
    }
}

} // namespace mossleaf
