#pragma once

#include "Storage/NoteSummary.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace mossleaf {

// The listed notes as rows. Every change but a new list reports just the rows it touches, so
// the view keeps its place. A row's date text is made on its first request and kept until the
// row changes.
class NoteSummaryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, PreviewRole, DateRole };

    using Change = std::function<void(NoteSummary &note)>;

    explicit NoteSummaryListModel(QObject *parent = nullptr);

    const QList<NoteSummary> &notes() const { return m_notes; }
    // -1 when no listed note has the id.
    qsizetype indexOf(const QUuid &id) const;

    void reset(QList<NoteSummary> notes);
    void prepend(const NoteSummary &note);
    void replace(qsizetype row, const NoteSummary &note);
    // Changes every listed note whose id is in the set.
    void change(const QSet<QUuid> &ids, const Change &change);
    void remove(const QSet<QUuid> &ids);
    // The checked notes while the list is in selection mode, nothing otherwise; the painted check
    // marks reach assistive tools through the rows' accessible text.
    void setCheckMarks(const std::optional<QSet<QUuid>> &checked);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<NoteSummary> m_notes;
    mutable QList<std::optional<QString>> m_dates;
    std::optional<QSet<QUuid>> m_checkMarks;
};

} // namespace mossleaf
