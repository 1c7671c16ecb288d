#pragma once

#include "Features/AI/AIPanelEditor.h"
#include "Features/AI/LLMUseCase.h"
#include "Features/Editor/Pane/Views/EditorPaneArguments.h"
#include "Features/Editor/Pane/Views/GoToLineSheet.h"
#include "Features/Editor/Pane/Views/VersionHistorySheet.h"
#include "Features/Export/Views/ExportView.h"
#include "Features/Export/Views/PDFPreviewSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QFrame;
class QLineEdit;
class QStackedWidget;

namespace mossleaf {

class ConflictBanner;
class ContentUnavailableView;
class DocumentOutlineView;
class EditorToolbar;
class FindReplaceBar;
class ExportFollowUpActions;
class LLMPanelView;
class LLMPanelViewModel;
class NoteGraphWindowPresenter;
class PaneHeaderBar;
class PaneStatusBar;
class SVGViewer;
class TagChipsView;

// One editor pane: the heading outline, the main column (a text note with its bars and editor
// page, a diagram note's drawing, or nothing) and the AI side panel. It loads the note its
// arguments name, presents the pane's sheets and alert, and offers the four menu actions of a
// text note. Everything it shows follows the pane's state; the title field stages only what the
// user types.
class EditorPaneView : public QWidget
{
    Q_OBJECT

public:
    EditorPaneView(EditorViewModel &viewModel, LLMUseCase llmUseCase, QWidget *parent = nullptr);
    ~EditorPaneView() override;

    // Takes the window's current arguments; a load starts only when the note changes.
    void configure(const EditorPaneArguments &arguments);

    EditorViewModel &viewModel() const { return m_viewModel; }
    LLMPanelViewModel *llmPanelViewModel() const { return m_llmPanelViewModel.get(); }
    bool isDiagramNote() const;
    // Export, find, find and replace, and go to line exist only while a text note is open.
    bool offersMenuActions() const { return m_offersMenuActions; }

    void showExport();
    void showRevisionHistory();

    // The parts tests look at.
    PaneHeaderBar *header() const { return m_header; }
    QStackedWidget *columns() const { return m_columns; }
    QWidget *textColumn() const { return m_textColumn; }
    QWidget *diagramColumn() const { return m_diagramColumn; }
    ContentUnavailableView *emptyColumn() const { return m_emptyColumn; }
    ConflictBanner *conflictBanner() const { return m_conflictBanner; }
    FindReplaceBar *findBar() const { return m_findBar; }
    QLineEdit *titleField() const { return m_titleField; }
    TagChipsView *tagChips() const { return m_tagChips; }
    EditorToolbar *toolbar() const { return m_toolbar; }
    QWidget *editorView() const { return m_editorView; }
    PaneStatusBar *statusBar() const { return m_statusBar; }
    SVGViewer *svgViewer() const { return m_svgViewer; }
    DocumentOutlineView *outline() const { return m_outline; }
    LLMPanelView *aiPanel() const { return m_aiPanel; }
    ExportView *exportSheet() const { return m_exportSheet; }
    VersionHistorySheet *revisionHistorySheet() const { return m_historySheet; }
    GoToLineSheet *goToLineSheet() const { return m_goToLineSheet; }
    PDFPreviewSheet *pdfSheet() const { return m_pdfSheet; }
    QMessageBox *errorAlert() const { return m_errorAlert; }
    NoteGraphWindowPresenter *noteGraphWindowPresenter() const { return m_graphPresenter; }

Q_SIGNALS:
    // The four menu actions came or went.
    void menuActionsChanged();

private:
    QWidget *makeMainColumn();
    QWidget *makeTextColumn();
    QWidget *makeDiagramColumn();
    void load(const std::optional<QUuid> &noteID);
    void findSearchText();
    void refresh();
    void presentSheets();
    void presentError();
    void presentPDF();

    EditorViewModel &m_viewModel;
    // The panel's model goes before the editor it writes to.
    std::unique_ptr<AIPanelEditor> m_aiEditor;
    std::unique_ptr<LLMPanelViewModel> m_llmPanelViewModel;
    NoteGraphWindowPresenter *m_graphPresenter = nullptr;
    ExportFollowUpActions *m_exportFollowUps = nullptr;
    EditorPaneArguments m_arguments;
    bool m_configured = false;
    // Counts loads, so the find after an overtaken load does not run.
    quint64 m_loadGeneration = 0;
    bool m_offersMenuActions = false;

    PaneHeaderBar *m_header = nullptr;
    DocumentOutlineView *m_outline = nullptr;
    QFrame *m_outlineDivider = nullptr;
    QStackedWidget *m_columns = nullptr;
    QWidget *m_textColumn = nullptr;
    QWidget *m_diagramColumn = nullptr;
    ContentUnavailableView *m_emptyColumn = nullptr;
    ConflictBanner *m_conflictBanner = nullptr;
    QWidget *m_findBarRow = nullptr;
    FindReplaceBar *m_findBar = nullptr;
    QWidget *m_titleRow = nullptr;
    QLineEdit *m_titleField = nullptr;
    TagChipsView *m_tagChips = nullptr;
    QWidget *m_toolbarRow = nullptr;
    EditorToolbar *m_toolbar = nullptr;
    QWidget *m_editorView = nullptr;
    PaneStatusBar *m_statusBar = nullptr;
    SVGViewer *m_svgViewer = nullptr;
    QFrame *m_aiDivider = nullptr;
    LLMPanelView *m_aiPanel = nullptr;

    QPointer<ExportView> m_exportSheet;
    QPointer<VersionHistorySheet> m_historySheet;
    QPointer<GoToLineSheet> m_goToLineSheet;
    QPointer<PDFPreviewSheet> m_pdfSheet;
    QPointer<QMessageBox> m_errorAlert;
};

} // namespace mossleaf
