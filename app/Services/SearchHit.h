#pragma once

#include "Foundation/Date.h"

#include <QString>
#include <QUuid>

namespace mossleaf {

// One note found by a search. The snippet is the note's whole plain text; the shown excerpt is
// cut from it by SearchSnippetBuilder.
struct SearchHit
{
    QUuid noteID;
    QString title;
    QString snippet;
    Date updatedAt;

    const QUuid &id() const { return noteID; }

    bool operator==(const SearchHit &) const = default;
};

} // namespace mossleaf
