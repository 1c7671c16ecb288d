/*
 * Holds the listed note summaries as rows for Qt views, with a second list of date texts that
 * every edit keeps aligned row for row with the notes. Each edit wraps its change in the matching
 * begin/end calls or a dataChanged signal, so only reset makes views drop their state. data()
 * fills a row's date slot on the first DateRole request, and edits clear that slot so the next
 * request formats the date again. The check-mark set changes only the accessible text role.
 */
#include "Features/NoteList/NoteSummaryListModel.h"

#include "Services/DateFormatting.h"

namespace mossleaf {

NoteSummaryListModel::NoteSummaryListModel(QObject *parent) : QAbstractListModel(parent) {}

// A linear scan, so the cost grows with the row count; if ids repeat, the first match wins.
qsizetype NoteSummaryListModel::indexOf(const QUuid &id) const
{
    for (qsizetype row = 0; row < m_notes.size(); ++row) {
        if (m_notes.at(row).id == id)
            return row;
    }
    return -1;
}

void NoteSummaryListModel::reset(QList<NoteSummary> notes)
{
    beginResetModel();
    m_notes = std::move(notes);
    // Sized to the new row count with every slot empty, which keeps m_dates aligned index for
    // index with m_notes.
    m_dates = QList<std::optional<QString>>(m_notes.size());
    endResetModel();
}

void NoteSummaryListModel::prepend(const NoteSummary &note)
{
    beginInsertRows({}, 0, 0);
    m_notes.prepend(note);
    // Both lists grow together, so row 0 of each refers to the new note.
    m_dates.prepend(std::nullopt);
    endInsertRows();
}

void NoteSummaryListModel::replace(qsizetype row, const NoteSummary &note)
{
    // The caller must pass a row within range; nothing here checks it.
    m_notes[row] = note;
    // The cached date text may no longer match updatedAt, so it is dropped and formatted again on
    // the next request.
    m_dates[row].reset();
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
}

void NoteSummaryListModel::change(const QSet<QUuid> &ids, const Change &change)
{
    // Matching rows are changed in place and signalled one at a time; ids that are not listed are
    // ignored.
    for (qsizetype row = 0; row < m_notes.size(); ++row) {
        if (!ids.contains(m_notes.at(row).id))
            continue;
        change(m_notes[row]);
        m_dates[row].reset();
        const QModelIndex changed = index(int(row));
        Q_EMIT dataChanged(changed, changed);
    }
}

void NoteSummaryListModel::remove(const QSet<QUuid> &ids)
{
    // From the end, one signal per run of neighbouring rows.
    qsizetype row = m_notes.size() - 1;
    // Example: with matching ids at rows 1, 2 and 4 of five rows, row 4 goes first on its own,
    // then rows 1–2 in one call; working backwards keeps the lower row numbers valid after each
    // removal.
    while (row >= 0) {
        if (!ids.contains(m_notes.at(row).id)) {
            --row;
            continue;
        }
        qsizetype first = row;
        while (first > 0 && ids.contains(m_notes.at(first - 1).id))
            --first;
        beginRemoveRows({}, int(first), int(row));
        m_notes.remove(first, row - first + 1);
        m_dates.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
}

void NoteSummaryListModel::setCheckMarks(const std::optional<QSet<QUuid>> &checked)
{
    m_checkMarks = checked;
    // Every row's accessible text mentions the check state, so all rows are signalled, for that
    // role only; an empty list has no valid range to report.
    if (!m_notes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_notes.size()) - 1), {Qt::AccessibleTextRole});
}

int NoteSummaryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_notes.size());
}

QVariant NoteSummaryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_notes.size())
        return {};
    const NoteSummary &note = m_notes.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return note.displayTitle();
    case Qt::AccessibleTextRole: {
        // The row's symbols are painted, so their labels go to assistive tools here.
        QString text = note.kind == NoteKind::diagram
                           ? QStringLiteral("SVG 뷰어, ") + note.displayTitle()
                           : note.displayTitle();
        if (m_checkMarks)
            text += m_checkMarks->contains(note.id) ? QStringLiteral(", 선택됨")
                                                    : QStringLiteral(", 선택 안 됨");
        return text;
    }
    case IdRole:
        return note.id;
    case PreviewRole:
        return note.previewText;
    case DateRole: {
        // m_dates is mutable so that this const method can fill the cache.
        std::optional<QString> &date = m_dates[index.row()];
        if (!date)
            date = DateFormatting::format(note.updatedAt);
        return *date;
    }
    default:
        return {};
    }
}

} // namespace mossleaf
