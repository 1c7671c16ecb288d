#pragma once

#include <QSet>
#include <QString>
#include <QUuid>

namespace mossleaf {

// What one storage call per note made of a set of notes: the notes it failed on, with the last
// failure's text, and whether a permanent deletion left a tag without notes and removed it.
struct NoteBatchOutcome
{
    QSet<QUuid> failedIDs;
    QString lastErrorMessage;
    bool removedTag = false;

    bool operator==(const NoteBatchOutcome &) const = default;
};

} // namespace mossleaf
