/*
 * A Qt tree model over the page's flat list of heading items. setItems hands the list to
 * HeadingOutlineBuilder::buildTree, which gives each node a parent index (negative for a top-level
 * heading) and a list of child indices, and then derives the top-level list, each node's row under
 * its parent and a lookup from position to node. Every index carries its node's position in
 * m_nodes as its internal id, which index, parent, rowCount and data read back. Row text and fonts
 * are computed on request from the item and the body font.
 */
#include "Features/Editor/Pane/Views/HeadingOutlineModel.h"

#include "Features/Editor/Pane/HeadingOutlineBuilder.h"

namespace mossleaf {

namespace {

// The callout text style against the body style.
constexpr double calloutScale = 16.0 / 17.0;

} // namespace

HeadingOutlineModel::HeadingOutlineModel(QObject *parent) : QAbstractItemModel(parent) {}

bool HeadingOutlineModel::setItems(const QList<HeadingOutlineItem> &items)
{
    // Returning early avoids a model reset, which makes attached views drop their selection and
    // expanded rows.
    if (items == m_items)
        return false;
    beginResetModel();
    m_items = items;
    m_nodes = HeadingOutlineBuilder::buildTree(items);
    m_roots.clear();
    // Resizes the row table to one zeroed entry per node before the loop fills it in.
    m_rows.fill(0, m_nodes.size());
    m_nodeByPos.clear();
    m_nodeByPos.reserve(m_nodes.size());
    for (qsizetype node = 0; node < m_nodes.size(); ++node) {
        const HeadingOutlineNode &current = m_nodes.at(node);
        // A child's row is its place in its parent's children list.
        for (qsizetype row = 0; row < current.children.size(); ++row)
            m_rows[current.children.at(row)] = int(row);
        // Top-level rows are numbered in the order those nodes appear in m_nodes.
        if (current.parent < 0) {
            m_rows[node] = int(m_roots.size());
            m_roots.append(node);
        }
        // Two headings never share a position; should a report repeat one, the first keeps it.
        m_nodeByPos.insert(current.id(), node);
    }
    endResetModel();
    return true;
}

QModelIndex HeadingOutlineModel::indexForPos(qint64 pos) const
{
    const auto found = m_nodeByPos.constFind(pos);
    if (found == m_nodeByPos.constEnd())
        return {};
    // The row comes from the table filled in setItems, so parent and indexForPos agree with index
    // on where a node sits.
    return createIndex(m_rows.at(*found), 0, quintptr(*found));
}

void HeadingOutlineModel::setBodyFont(const QFont &font)
{
    if (font == m_bodyFont)
        return;
    m_bodyFont = font;
    // Emitted only when there are rows, so that views ask for FontRole again with the new body
    // font.
    if (!m_nodes.isEmpty())
        Q_EMIT layoutChanged();
}

QString HeadingOutlineModel::rowText(const QString &text)
{
    // Any character other than a tab or a space separator keeps the text as it is; a newline is
    // not a space separator, so "\n" is kept, while "" and " \t " both show the placeholder.
    for (const QChar c : text) {
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            return text;
    }
    return QStringLiteral("제목 없음");
}

QModelIndex HeadingOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // An invalid parent means the top level; otherwise the parent's internal id picks its node.
    const QList<qsizetype> &siblings =
        parent.isValid() ? m_nodes.at(qsizetype(parent.internalId())).children : m_roots;
    if (row >= siblings.size())
        return {};
    return createIndex(row, 0, quintptr(siblings.at(row)));
}

QModelIndex HeadingOutlineModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const qsizetype parentNode = m_nodes.at(qsizetype(child.internalId())).parent;
    if (parentNode < 0)
        return {};
    return createIndex(m_rows.at(parentNode), 0, quintptr(parentNode));
}

int HeadingOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_roots.size());
    // Only column 0 has children; any other column reports none.
    if (parent.column() != 0)
        return 0;
    return int(m_nodes.at(qsizetype(parent.internalId())).children.size());
}

int HeadingOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant HeadingOutlineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const HeadingOutlineItem &item = m_nodes.at(qsizetype(index.internalId())).item;
    switch (role) {
    case Qt::DisplayRole:
        return rowText(item.text);
    case Qt::FontRole:
        return fontForLevel(item.level);
    case posRole:
        return item.pos;
    default:
        return {};
    }
}

// Level 1 keeps the body size and turns demi-bold, level 2 is the body font unchanged, and every
// other level shrinks by 16/17: a 17 pt body gives 16 pt. A font sized in pixels reports no point
// size, so its pixel size is scaled instead, 17 px becoming 16 px.
QFont HeadingOutlineModel::fontForLevel(qint64 level) const
{
    QFont font = m_bodyFont;
    if (level == 1)
        font.setWeight(QFont::DemiBold);
    else if (level != 2 && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * calloutScale);
    else if (level != 2)
        font.setPixelSize(qRound(font.pixelSize() * calloutScale));
    return font;
}

} // namespace mossleaf
