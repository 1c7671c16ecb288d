#pragma once

#include "Storage/Tag.h"

#include <QList>

namespace mossleaf {

// Storage of tags and note-tag links; stores exactly what it is given. Every operation is
// synchronous, thread-safe and throws DatabaseError (or AppError documentCorrupted for a
// damaged row).
class TagRepository
{
public:
    virtual ~TagRepository() = default;

    // By name, ignoring ASCII case only.
    virtual QList<Tag> fetchAll() = 0;
    virtual void insert(const Tag &tag) = 0;
    virtual void rename(const QUuid &id, const QString &name) = 0;
    // nullopt clears the colour.
    virtual void setColor(const QUuid &id, const std::optional<QString> &colorHex) = 0;
    // Removes the tag and its links.
    virtual void remove(const QUuid &id) = 0;
    // Removes the tag only while no note carries it, trashed notes included, in one statement,
    // so a link added meanwhile keeps it. True when it was removed.
    virtual bool removeIfUnused(const QUuid &id) = 0;
    // Notes outside the trash that carry the tag.
    virtual qint64 noteCount(const QUuid &tagID) = 0;
    // The note's tags by name, ignoring ASCII case only; trashed notes included.
    virtual QList<Tag> tags(const QUuid &noteID) = 0;
    // Afterwards the note carries exactly the listed tags; all or nothing.
    virtual void replaceTags(const QUuid &noteID, const QList<QUuid> &tagIDs) = 0;
    // Adds one link and leaves the note's other links alone; linking twice changes nothing.
    virtual void link(const QUuid &noteID, const QUuid &tagID) = 0;
    // Removes one link, if the note has it, and leaves the others alone.
    virtual void unlink(const QUuid &noteID, const QUuid &tagID) = 0;
};

} // namespace mossleaf
