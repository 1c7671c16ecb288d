#pragma once

#include "Features/Editor/State/NoteSaveChain.h"
#include "Storage/Note.h"

#include <QString>
#include <memory>

namespace mossleaf {

// The note a document shown in the editor page belongs to, as the pane last knew it: a change
// the page reports for that document is stored there, with the note's own save chain.
struct PageDocument
{
    Note base;
    QString title;
    std::shared_ptr<NoteSaveChain> chain;
};

} // namespace mossleaf
