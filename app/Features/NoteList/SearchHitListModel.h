#pragma once

#include "Services/SearchHit.h"
#include "Services/SearchSnippetBuilder.h"

#include <QAbstractListModel>
#include <QList>

namespace mossleaf {

// The hits of the last search as rows, with each hit's snippet cut around the query and its
// date text made once, when the hits arrive.
class SearchHitListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, DateRole };

    explicit SearchHitListModel(QObject *parent = nullptr);

    const QList<SearchHit> &hits() const { return m_hits; }
    const SearchSnippetBuilder::Snippet &snippet(int row) const { return m_rows.at(row).snippet; }

    void reset(const QList<SearchHit> &hits, const QString &query);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        SearchSnippetBuilder::Snippet snippet;
        QString date;
    };

    QList<SearchHit> m_hits;
    QList<Row> m_rows;
};

} // namespace mossleaf
