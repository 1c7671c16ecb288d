#pragma once

#include "Storage/NoteSummary.h"
#include "Storage/Tag.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace mossleaf {

class EditorViewModel;
class NoteGraphViewModel;

// What the main window hands one editor pane; recomputed whenever any part of it changes.
struct EditorPaneArguments
{
    EditorViewModel *viewModel = nullptr;
    std::optional<QUuid> noteID;
    // Writes the pane's note back: the list's selection or the second pane's note.
    std::function<void(const std::optional<QUuid> &)> setNoteID;
    QList<Tag> availableTags;
    // The notes of the pane's note picker; none outside a split.
    std::optional<QList<NoteSummary>> notePickerOptions;
    // Ends the split; none outside a split.
    std::function<void()> onClosePane;
    std::optional<QString> searchHighlightQuery;
    NoteGraphViewModel *noteGraphViewModel = nullptr;
};

} // namespace mossleaf
