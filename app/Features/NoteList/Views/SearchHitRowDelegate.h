#pragma once

#include <QStyledItemDelegate>

namespace mossleaf {

class SearchHitListModel;

// Draws a search-hit row: the title, three lines of snippet with the match highlighted, and the
// date.
class SearchHitRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SearchHitRowDelegate(const SearchHitListModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const SearchHitListModel *m_model;
};

} // namespace mossleaf
