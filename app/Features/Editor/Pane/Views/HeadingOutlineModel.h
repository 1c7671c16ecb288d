#pragma once

#include "Features/Editor/Bridge/HeadingOutlineItem.h"
#include "Features/Editor/Pane/HeadingOutlineNode.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QList>

namespace mossleaf {

// The heading tree of the outline, built from the page's flat report. Rows are made only as
// the view asks for them; a node's position is its identity.
class HeadingOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static constexpr int posRole = Qt::UserRole;

    explicit HeadingOutlineModel(QObject *parent = nullptr);

    // Rebuilds the tree; false, with nothing rebuilt, when the report equals the last one.
    bool setItems(const QList<HeadingOutlineItem> &items);
    const QList<HeadingOutlineItem> &items() const { return m_items; }
    // The row of the heading at that position; invalid when there is none.
    QModelIndex indexForPos(qint64 pos) const;
    // The body font rows are sized from.
    void setBodyFont(const QFont &font);

    // The text a row shows: the heading's own, or "제목 없음" when it holds only spaces and
    // tabs.
    static QString rowText(const QString &text);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QFont fontForLevel(qint64 level) const;

    QList<HeadingOutlineItem> m_items;
    QList<HeadingOutlineNode> m_nodes;
    QList<qsizetype> m_roots;
    // Each node's row under its parent.
    QList<int> m_rows;
    QHash<qint64, qsizetype> m_nodeByPos;
    QFont m_bodyFont;
};

} // namespace mossleaf
