#pragma once

#include "Services/TagUseCase.h"
#include "Storage/Tag.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <exception>
#include <optional>

namespace mossleaf {

// The tags of the note open in an editor pane. Each edit links or unlinks one tag against the
// links in storage, so tags another pane gave the same note meanwhile are kept; afterwards the
// list shows what storage holds.
class PaneTags : public QObject
{
    Q_OBJECT

public:
    explicit PaneTags(TagUseCase tagUseCase, QObject *parent = nullptr);

    const QList<Tag> &noteTags() const { return m_noteTags; }

    // Empties the list and, when a note is given, fetches its tags.
    QFuture<void> load(const std::optional<QUuid> &noteID);
    // A tag the list already holds is not linked again.
    QFuture<void> add(const Tag &tag);
    // Reuses a tag whose name matches ignoring letter case, otherwise creates one.
    QFuture<void> createAndAdd(const QString &name);
    QFuture<void> remove(const Tag &tag);

Q_SIGNALS:
    // noteTags changed.
    void changed();
    // The stored links of a note changed.
    void tagsChanged();
    void failed(const QString &message, std::exception_ptr error);

private:
    void setNoteTags(QList<Tag> tags);
    bool holds(const QUuid &tagID) const;
    // Runs one link change for the note, then shows the note's stored tags.
    QFuture<void> change(const QUuid &noteID, std::function<void()> write);

    const TagUseCase m_tagUseCase;
    std::optional<QUuid> m_noteID;
    QList<Tag> m_noteTags;
};

} // namespace mossleaf
