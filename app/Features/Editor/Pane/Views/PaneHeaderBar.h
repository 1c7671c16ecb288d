#pragma once

#include "Storage/NoteSummary.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace mossleaf {

class EditorViewModel;
class LLMPanelViewModel;
class NoteGraphViewModel;
class ToolbarIconButton;

// The row of controls at the top of an editor pane: note picker, zoom, find, edit or preview,
// outline, versions, export, AI panel, related notes and closing the split. It keeps no state:
// what it shows comes from the pane's models, and what the pane itself presents is asked for
// by its signals.
class PaneHeaderBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int notePickerMaximumWidth = 160;
    static constexpr int zoomLabelWidth = 40;
    static constexpr int modePickerWidth = 130;

    PaneHeaderBar(EditorViewModel &viewModel, LLMPanelViewModel &llmPanelViewModel,
                  QWidget *parent = nullptr);

    // None hides the picker.
    void setNotePickerOptions(const std::optional<QList<NoteSummary>> &options);
    void setClosable(bool closable);
    // None hides the related-notes button.
    void setNoteGraphViewModel(NoteGraphViewModel *viewModel);

    QToolButton *notePicker() const { return m_notePicker; }
    QMenu *notePickerMenu() const { return m_notePickerMenu; }
    ToolbarIconButton *zoomOutButton() const { return m_zoomOut; }
    QLabel *zoomLabel() const { return m_zoomLabel; }
    ToolbarIconButton *zoomInButton() const { return m_zoomIn; }
    ToolbarIconButton *findButton() const { return m_find; }
    QWidget *modePicker() const { return m_modePicker; }
    QToolButton *editButton() const { return m_editButton; }
    QToolButton *previewButton() const { return m_previewButton; }
    ToolbarIconButton *outlineButton() const { return m_outline; }
    ToolbarIconButton *versionsButton() const { return m_versions; }
    QMenu *versionsMenu() const { return m_versionsMenu; }
    ToolbarIconButton *exportButton() const { return m_export; }
    // One button per symbol; only the one that fits the panel's state shows.
    ToolbarIconButton *aiButton() const { return m_ai; }
    ToolbarIconButton *aiVisibleButton() const { return m_aiVisible; }
    ToolbarIconButton *relatedNotesButton() const { return m_related; }
    ToolbarIconButton *relatedNotesOpenButton() const { return m_relatedOpen; }
    ToolbarIconButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void notePicked(const QUuid &noteID);
    void exportRequested();
    void revisionHistoryRequested();
    void relatedNotesRequested();
    void closePaneRequested();

private:
    ToolbarIconButton *addButton(const char *symbol, const QString &label);
    QWidget *makeModePicker();
    void fillNotePicker();
    void refresh();

    EditorViewModel &m_viewModel;
    LLMPanelViewModel &m_llmPanelViewModel;
    QPointer<NoteGraphViewModel> m_noteGraphViewModel;
    std::optional<QList<NoteSummary>> m_notePickerOptions;
    bool m_closable = false;

    QHBoxLayout *m_layout = nullptr;
    QToolButton *m_notePicker = nullptr;
    QMenu *m_notePickerMenu = nullptr;
    ToolbarIconButton *m_zoomOut = nullptr;
    QLabel *m_zoomLabel = nullptr;
    ToolbarIconButton *m_zoomIn = nullptr;
    ToolbarIconButton *m_find = nullptr;
    QWidget *m_modePicker = nullptr;
    QToolButton *m_editButton = nullptr;
    QToolButton *m_previewButton = nullptr;
    ToolbarIconButton *m_outline = nullptr;
    ToolbarIconButton *m_versions = nullptr;
    QMenu *m_versionsMenu = nullptr;
    ToolbarIconButton *m_export = nullptr;
    ToolbarIconButton *m_ai = nullptr;
    ToolbarIconButton *m_aiVisible = nullptr;
    ToolbarIconButton *m_related = nullptr;
    ToolbarIconButton *m_relatedOpen = nullptr;
    ToolbarIconButton *m_close = nullptr;
};

} // namespace mossleaf
