#pragma once

#include <QDateTime>
#include <QStyledItemDelegate>
#include <functional>

namespace mossleaf {

class NoteListViewModel;

// Draws a note row: the check mark in selection mode, the title line with the SVG viewer and
// favourite symbols, two lines of preview, and the date with the trash countdown.
class NoteRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    NoteRowDelegate(const NoteListViewModel *viewModel, QObject *parent = nullptr);

    void setTrashMode(bool isTrashMode) { m_isTrashMode = isTrashMode; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The formatted update time and, in the trash, the days left before the purge.
    QString dateLine(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const NoteListViewModel *m_viewModel;
    bool m_isTrashMode = false;
    Clock m_clock;
};

} // namespace mossleaf
