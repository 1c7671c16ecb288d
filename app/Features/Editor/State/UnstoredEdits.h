#pragma once

#include <QString>
#include <QUuid>

namespace mossleaf {

// Edits of one pane (or of a pane already closed) that are in no note and no revision yet.
struct UnstoredEdits
{
    QUuid paneInstanceID;
    QUuid noteID;
    QString title;
    // Why they are not stored: the message of the last failure, in Korean.
    QString reason;

    bool operator==(const UnstoredEdits &) const = default;
};

} // namespace mossleaf
