/*
 * Holds the split state of one window's editor area and the editor view models of its two panes.
 * Split changes go through setSplitMode, which both toggles reach. Only the change from one pane
 * to a split assigns the second pane's note. The ratio is read from the stored setting at
 * construction and written back on every setSplitRatio.
 */
#include "Features/Workspace/WorkspaceViewModel.h"

#include "Features/Editor/Bridge/RichEditor.h"
#include "Features/Editor/State/EditorViewModel.h"

namespace mossleaf {

// m_splitRatio reads from m_storedRatio, which works because m_storedRatio is declared first. The
// factory is called once per pane, so each editor gets its own page.
WorkspaceViewModel::WorkspaceViewModel(const NoteUseCase &noteUseCase, const TagUseCase &tagUseCase,
                                       const NoteRevisionUseCase &revisionUseCase,
                                       const AttachmentStorage &attachmentStorage,
                                       const RichEditorFactory &makeRichEditor, QObject *parent)
    : QObject(parent), m_splitRatio(m_storedRatio.read()),
      m_primaryEditor(std::make_unique<EditorViewModel>(noteUseCase, tagUseCase, revisionUseCase,
                                                        makeRichEditor(), attachmentStorage)),
      m_secondaryEditor(std::make_unique<EditorViewModel>(noteUseCase, tagUseCase, revisionUseCase,
                                                          makeRichEditor(), attachmentStorage))
{
}

WorkspaceViewModel::~WorkspaceViewModel() = default;

void WorkspaceViewModel::setSecondaryNoteID(const std::optional<QUuid> &noteID)
{
    m_secondaryNoteID = noteID;
    Q_EMIT secondaryNoteIDChanged();
}

void WorkspaceViewModel::setSplitRatio(double ratio)
{
    m_splitRatio = ratio;
    Q_EMIT splitRatioChanged();
    // Listeners see the new ratio before it is stored.
    m_storedRatio.write(ratio);
}

void WorkspaceViewModel::setSplitMode(SplitMode mode, const std::optional<QUuid> &currentNoteID)
{
    const bool wasSplit = isSplit(m_splitMode);
    m_splitMode = mode;
    Q_EMIT splitModeChanged();
    // Switching direction while split leaves the second pane's note unchanged.
    if (isSplit(mode) && !wasSplit)
        setSecondaryNoteID(currentNoteID);
}

void WorkspaceViewModel::toggleHorizontalSplit(const std::optional<QUuid> &currentNoteID)
{
    toggleSplit(SplitMode::horizontal, currentNoteID);
}

void WorkspaceViewModel::toggleVerticalSplit(const std::optional<QUuid> &currentNoteID)
{
    toggleSplit(SplitMode::vertical, currentNoteID);
}

void WorkspaceViewModel::closeSplit()
{
    m_splitMode = SplitMode::none;
    Q_EMIT splitModeChanged();
}

void WorkspaceViewModel::toggleSplit(SplitMode mode, const std::optional<QUuid> &currentNoteID)
{
    // The same mode again closes the split; the other mode switches direction.
    setSplitMode(m_splitMode == mode ? SplitMode::none : mode, currentNoteID);
}

} // namespace mossleaf
