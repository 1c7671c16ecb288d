#pragma once

#include "Features/Workspace/SplitMode.h"
#include "Features/Workspace/SplitRatioSetting.h"
#include "Services/NoteRevisionUseCase.h"
#include "Services/NoteUseCase.h"
#include "Services/TagUseCase.h"
#include "Storage/AttachmentStorage.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace mossleaf {

class EditorViewModel;
class RichEditor;

// The editor area of one main window: one pane or two, side by side or stacked, the note of the
// second pane and the share of the first. Owns the editor states of both panes for its whole
// life, also while only one is shown. The ratio is shared by every window and launch through
// the settings; the split itself is not stored, so every window starts with one pane.
class WorkspaceViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(mossleaf::SplitMode splitMode READ splitMode NOTIFY splitModeChanged)
    Q_PROPERTY(double splitRatio READ splitRatio NOTIFY splitRatioChanged)
    Q_PROPERTY(std::optional<QUuid> secondaryNoteID READ secondaryNoteID WRITE setSecondaryNoteID
                   NOTIFY secondaryNoteIDChanged)

public:
    // Makes the editor page of one pane; called twice during construction.
    using RichEditorFactory = std::function<std::unique_ptr<RichEditor>()>;

    WorkspaceViewModel(const NoteUseCase &noteUseCase, const TagUseCase &tagUseCase,
                       const NoteRevisionUseCase &revisionUseCase,
                       const AttachmentStorage &attachmentStorage,
                       const RichEditorFactory &makeRichEditor, QObject *parent = nullptr);
    ~WorkspaceViewModel() override;

    SplitMode splitMode() const { return m_splitMode; }
    // The first pane's share of the container's length; the split view keeps drags within
    // 0.2 to 0.8.
    double splitRatio() const { return m_splitRatio; }
    const std::optional<QUuid> &secondaryNoteID() const { return m_secondaryNoteID; }
    // The second pane's note binding.
    void setSecondaryNoteID(const std::optional<QUuid> &noteID);
    EditorViewModel &primaryEditor() const { return *m_primaryEditor; }
    EditorViewModel &secondaryEditor() const { return *m_secondaryEditor; }

    // Takes the ratio as given and stores it for every later window.
    void setSplitRatio(double ratio);
    // Opening a split from one pane shows the current note in the second pane; switching
    // between the two split directions keeps the second pane's note.
    void setSplitMode(SplitMode mode, const std::optional<QUuid> &currentNoteID);
    void toggleHorizontalSplit(const std::optional<QUuid> &currentNoteID);
    void toggleVerticalSplit(const std::optional<QUuid> &currentNoteID);
    // Back to one pane; the second pane keeps its note.
    void closeSplit();

Q_SIGNALS:
    // Each is emitted on every assignment, also of an equal value.
    void splitModeChanged();
    void splitRatioChanged();
    void secondaryNoteIDChanged();

private:
    void toggleSplit(SplitMode mode, const std::optional<QUuid> &currentNoteID);

    SplitRatioSetting m_storedRatio;
    SplitMode m_splitMode = SplitMode::none;
    double m_splitRatio;
    std::optional<QUuid> m_secondaryNoteID;
    const std::unique_ptr<EditorViewModel> m_primaryEditor;
    const std::unique_ptr<EditorViewModel> m_secondaryEditor;
};

} // namespace mossleaf
