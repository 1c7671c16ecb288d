/*
 * Builds one editor pane as a row of outline, main column and AI panel, with thin dividers between
 * them. refresh keeps every part in step with EditorViewModel and runs on each change of the view
 * model or of the AI panel's model. configure passes the window's picker, close and graph options
 * to the header and the tags to the chips, and starts a load only when the note ID changes. The
 * main column stacks a text column, a diagram column and an empty notice. refresh picks one of
 * them and also opens or closes the go-to-line, PDF and error dialogs whose state the view model
 * holds.
 */
#include "Features/Editor/Pane/Views/EditorPaneView.h"

#include "Features/AI/EditorViewModelAIPanelEditor.h"
#include "Features/AI/LLMPanelViewModel.h"
#include "Features/AI/Views/LLMPanelView.h"
#include "Features/Common/Views/ErrorAlert.h"
#include "Features/Editor/Pane/Views/ConflictBanner.h"
#include "Features/Editor/Pane/Views/ContentUnavailableView.h"
#include "Features/Editor/Pane/Views/DocumentOutlineView.h"
#include "Features/Editor/Pane/Views/FindReplaceBar.h"
#include "Features/Editor/Pane/Views/GoToLineSheet.h"
#include "Features/Editor/Pane/Views/PaneHeaderBar.h"
#include "Features/Editor/Pane/Views/PaneStatusBar.h"
#include "Features/Editor/Pane/Views/SVGViewer.h"
#include "Features/Editor/Pane/Views/SystemSVGFileDialogs.h"
#include "Features/Editor/Pane/Views/TagChipsView.h"
#include "Features/Editor/Pane/Views/VersionHistorySheet.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"
#include "Features/Editor/WebView/RichEditorController.h"
#include "Features/Editor/WebView/RichEditorWebView.h"
#include "Features/Export/ExportFollowUpActions.h"
#include "Features/Export/Views/ExportView.h"
#include "Features/Export/Views/PDFPreviewSheet.h"
#include "Features/NoteGraph/Views/NoteGraphWindowPresenter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

// Makes a plain separator line, horizontal or vertical according to the shape, with no parent
// until it is laid out.
QFrame *divider(QFrame::Shape shape)
{
    auto *line = new QFrame;
    line->setFrameShape(shape);
    // A thin line in the mid tone, as quiet in dark as in light.
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// Stacks the children top to bottom with no margins or gaps; only the child equal to stretched
// takes spare height, and nullptr stretches none.
QWidget *column(std::initializer_list<QWidget *> children, QWidget *stretched)
{
    auto *host = new QWidget;
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *child : children)
        layout->addWidget(child, child == stretched ? 1 : 0);
    return host;
}

} // namespace

EditorPaneView::EditorPaneView(EditorViewModel &viewModel, LLMUseCase llmUseCase, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_aiEditor(std::make_unique<EditorViewModelAIPanelEditor>(viewModel))
{
    // Created in the body because it takes the pointer of m_aiEditor, which the initialiser list
    // has just made.
    m_llmPanelViewModel =
        std::make_unique<LLMPanelViewModel>(m_aiEditor.get(), std::move(llmUseCase));
    m_graphPresenter = new NoteGraphWindowPresenter({}, this);
    m_exportFollowUps = new ExportFollowUpActions(this);

    m_outline = new DocumentOutlineView(m_viewModel);
    m_outlineDivider = divider(QFrame::VLine);
    m_aiDivider = divider(QFrame::VLine);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_outline);
    row->addWidget(m_outlineDivider);
    // The outline and the AI panel sit at the ends of the row; the main column between them gets
    // all spare width.
    row->addWidget(makeMainColumn(), 1);
    row->addWidget(m_aiDivider);
    m_aiPanel = new LLMPanelView(m_llmPanelViewModel.get());
    row->addWidget(m_aiPanel);
    // Changes in the panel's model also refresh the pane, since its visibility decides whether the
    // panel and its divider show.
    connect(m_llmPanelViewModel.get(), &LLMPanelViewModel::changed, this, &EditorPaneView::refresh);

    connect(&m_viewModel, &EditorViewModel::changed, this, &EditorPaneView::refresh);
    // The first refresh runs before configure, so the pane starts out matching whatever the view
    // model holds.
    refresh();
}

// Without this, QWidget's destructor would delete the child panel only after the unique_ptr
// members had already freed the model it points to.
EditorPaneView::~EditorPaneView()
{
    // The panel's view goes before its model.
    delete m_aiPanel;
}

QWidget *EditorPaneView::makeMainColumn()
{
    m_header = new PaneHeaderBar(m_viewModel, *m_llmPanelViewModel);
    // A pick is written back through the window's setter; before configure sets one, the pick is
    // dropped.
    connect(m_header, &PaneHeaderBar::notePicked, this, [this](const QUuid &noteID) {
        if (m_arguments.setNoteID)
            m_arguments.setNoteID(noteID);
    });
    connect(m_header, &PaneHeaderBar::exportRequested, this, &EditorPaneView::showExport);
    connect(m_header, &PaneHeaderBar::revisionHistoryRequested, this,
            &EditorPaneView::showRevisionHistory);
    // Related notes open only when the window has supplied a graph model.
    connect(m_header, &PaneHeaderBar::relatedNotesRequested, this, [this] {
        if (m_arguments.noteGraphViewModel)
            m_graphPresenter->show(m_arguments.noteGraphViewModel);
    });
    connect(m_header, &PaneHeaderBar::closePaneRequested, this, [this] {
        if (m_arguments.onClosePane)
            m_arguments.onClosePane();
    });

    m_conflictBanner = new ConflictBanner(m_viewModel);
    // The bar shows itself while find is on; its row keeps it to text notes.
    m_findBar = new FindReplaceBar(m_viewModel);
    m_findBarRow = column({m_findBar}, m_findBar);

    m_titleField = new QLineEdit;
    m_titleField->setPlaceholderText(QStringLiteral("제목"));
    m_titleField->setFrame(false);
    QFont titleFont = m_titleField->font();
    titleFont.setBold(true);
    // The title is 1.4 times the inherited size; for example, 10 pt shows as 14 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_titleField->setFont(titleFont);
    QPalette clear = m_titleField->palette();
    // A transparent base lets the field blend into the pane background.
    clear.setColor(QPalette::Base, Qt::transparent);
    m_titleField->setPalette(clear);
    // Only the user's typing is staged: a load or a restore sets the text without a signal.
    connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Each keystroke both sets and commits the title, so there is no separate confirm step.
        m_viewModel.setTitle(text);
        m_viewModel.commitTitle();
    });
    m_titleRow = new QWidget;
    auto *titleLayout = new QVBoxLayout(m_titleRow);
    titleLayout->setContentsMargins(16, 16, 16, 4);
    titleLayout->addWidget(m_titleField);

    // m_arguments is still default-constructed here, so the chips start with an empty tag list
    // until configure supplies one.
    m_tagChips = new TagChipsView(m_viewModel, m_arguments.availableTags);

    m_columns = new QStackedWidget;
    m_textColumn = makeTextColumn();
    m_diagramColumn = makeDiagramColumn();
    m_emptyColumn = new ContentUnavailableView(QStringLiteral("note.text"),
                                               QStringLiteral("메모를 선택하세요"));
    // refresh picks the page by widget, not by index, so the order of these calls only fixes the
    // indexes.
    m_columns->addWidget(m_textColumn);
    m_columns->addWidget(m_diagramColumn);
    m_columns->addWidget(m_emptyColumn);

    // Only the stacked columns take spare height; the bars above keep their natural size.
    return column({m_header, divider(QFrame::HLine), m_conflictBanner, m_findBarRow, m_titleRow,
                   m_tagChips, m_columns},
                  m_columns);
}

QWidget *EditorPaneView::makeTextColumn()
{
    m_toolbar = new EditorToolbar(m_viewModel);
    m_toolbarRow = column({m_toolbar, divider(QFrame::HLine)}, nullptr);
    // The controller's web view is reused when the view model's rich editor is a
    // RichEditorController; otherwise an empty QWidget fills that slot.
    if (auto *controller = dynamic_cast<RichEditorController *>(&m_viewModel.richEditor()))
        m_editorView = controller->webView();
    else
        m_editorView = new QWidget;
    m_statusBar = new PaneStatusBar(m_viewModel);
    return column({m_toolbarRow, m_editorView, divider(QFrame::HLine), m_statusBar}, m_editorView);
}

QWidget *EditorPaneView::makeDiagramColumn()
{
    m_svgViewer =
        new SVGViewer([this](const QString &svgText) { m_viewModel.updateSVGText(svgText); },
                      std::make_unique<SystemSVGFileDialogs>());
    return column({divider(QFrame::HLine), m_svgViewer}, m_svgViewer);
}

bool EditorPaneView::isDiagramNote() const
{
    // A pane with no note is not a diagram note.
    const std::optional<Note> note = m_viewModel.note();
    return note && note->kind == NoteKind::diagram;
}

void EditorPaneView::configure(const EditorPaneArguments &arguments)
{
    // The first call always loads, even when there is no note, because m_configured is still
    // false; later calls load only when the ID differs.
    const bool noteChanged = !m_configured || arguments.noteID != m_arguments.noteID;
    // On the first call the query is left to the follow-up find of the load, so it never counts as
    // changed.
    const bool queryChanged =
        m_configured && arguments.searchHighlightQuery != m_arguments.searchHighlightQuery;
    // Stored before load or find runs, because findSearchText reads the query from m_arguments.
    m_arguments = arguments;
    m_configured = true;
    m_header->setNotePickerOptions(arguments.notePickerOptions);
    m_header->setClosable(bool(arguments.onClosePane));
    m_header->setNoteGraphViewModel(arguments.noteGraphViewModel);
    m_tagChips->setAvailableTags(arguments.availableTags);
    // A note change takes precedence: the search then runs after that load finishes rather than
    // now.
    if (noteChanged)
        load(arguments.noteID);
    else if (queryChanged)
        findSearchText();
}

void EditorPaneView::load(const std::optional<QUuid> &noteID)
{
    // Each load bumps the counter. For example, if loads 3 and 4 start in quick succession, load
    // 3's continuation sees 4 and skips its find.
    const quint64 generation = ++m_loadGeneration;
    // The QPointer lets the continuation tell whether the pane is gone by the time the load
    // finishes.
    const QPointer<EditorPaneView> self = this;
    m_viewModel.load(noteID).then(this, [self, generation] {
        if (self && generation == self->m_loadGeneration)
            self->findSearchText();
    });
}

void EditorPaneView::findSearchText()
{
    const std::optional<QString> &query = m_arguments.searchHighlightQuery;
    // An absent or empty query leaves the view model's find state untouched.
    if (query && !query->isEmpty())
        m_viewModel.find(*query);
}

void EditorPaneView::refresh()
{
    const std::optional<Note> note = m_viewModel.note();
    const bool hasNote = note.has_value();
    const bool isDiagram = hasNote && note->kind == NoteKind::diagram;
    const bool textNote = hasNote && !isDiagram;
    const bool editing = m_viewModel.displayMode() == PaneDisplayMode::edit;

    // A diagram note shows the diagram column, any other note shows the text column, and no note
    // shows the empty notice.
    m_columns->setCurrentWidget(isDiagram ? m_diagramColumn
                                : hasNote ? m_textColumn
                                          : static_cast<QWidget *>(m_emptyColumn));
    // The banner and the find row appear only for text notes, even if the view model's flags are
    // set while a diagram is open.
    m_conflictBanner->setVisible(textNote && m_viewModel.externalConflict());
    m_findBarRow->setVisible(textNote && m_viewModel.isShowingFind());
    m_titleRow->setVisible(hasNote);
    // A diagram's title is always editable; a text note's title is editable only in edit mode.
    m_titleField->setEnabled(isDiagram || editing);
    // Skipping equal text keeps the cursor where the user is typing, since setText would move it;
    // the blocker silences the field's signals during the update.
    if (m_titleField->text() != m_viewModel.title()) {
        const QSignalBlocker blocker(m_titleField);
        m_titleField->setText(m_viewModel.title());
    }
    m_tagChips->setVisible(hasNote);
    m_toolbarRow->setVisible(editing);
    if (isDiagram)
        m_svgViewer->setSvgText(m_viewModel.svgText());

    // The outline flag is ignored while there is no note.
    const bool showsOutline = hasNote && m_viewModel.isShowingOutline();
    m_outline->setVisible(showsOutline);
    m_outlineDivider->setVisible(showsOutline);
    const bool showsAI = m_llmPanelViewModel->isVisible();
    m_aiDivider->setVisible(showsAI);
    m_aiPanel->setVisible(showsAI);

    // The signal fires only when the text-note state flips, so switching between two text notes
    // emits nothing.
    if (m_offersMenuActions != textNote) {
        m_offersMenuActions = textNote;
        Q_EMIT menuActionsChanged();
    }
    // Sheets are checked on every refresh, so the view model's state alone decides when they open
    // and close.
    presentSheets();
}

void EditorPaneView::presentSheets()
{
    // The QPointer empties once the sheet deletes itself after finishing, so a later request opens
    // a fresh sheet; while one is open, nothing new is created.
    if (m_viewModel.isShowingGoToLine() && !m_goToLineSheet) {
        m_goToLineSheet = new GoToLineSheet(m_viewModel, this);
        connect(m_goToLineSheet, &QDialog::finished, m_goToLineSheet, &QObject::deleteLater);
        m_goToLineSheet->open();
    }
    presentPDF();
    presentError();
}

void EditorPaneView::presentPDF()
{
    const std::optional<QString> &path = m_viewModel.pdfPreviewURL();
    // Rejecting emits finished, which clears the path in the view model; the refresh that follows
    // finds the sheet hidden and stops there.
    if (!path) {
        if (m_pdfSheet && m_pdfSheet->isVisible())
            m_pdfSheet->reject();
        return;
    }
    // An open sheet is pointed at the new path rather than replaced.
    if (m_pdfSheet) {
        m_pdfSheet->setPath(*path);
        return;
    }
    m_pdfSheet = new PDFPreviewSheet(*path, this);
    m_pdfSheet->setWindowModality(Qt::WindowModal);
    // One handler frees the sheet and the other clears the path, so closing by the user also ends
    // the request.
    connect(m_pdfSheet, &QDialog::finished, m_pdfSheet, &QObject::deleteLater);
    connect(m_pdfSheet, &QDialog::finished, this,
            [this] { m_viewModel.setPdfPreviewURL(std::nullopt); });
    m_pdfSheet->open();
}

void EditorPaneView::presentError()
{
    // Follows the same pattern as the PDF sheet: no message closes the alert, a new message
    // replaces its text, and closing clears the message.
    const std::optional<QString> &message = m_viewModel.errorMessage();
    if (!message) {
        if (m_errorAlert && m_errorAlert->isVisible())
            m_errorAlert->reject();
        return;
    }
    if (m_errorAlert) {
        m_errorAlert->setText(*message);
        return;
    }
    m_errorAlert = makeErrorAlert(*message, this);
    connect(m_errorAlert, &QDialog::finished, m_errorAlert, &QObject::deleteLater);
    connect(m_errorAlert, &QDialog::finished, this,
            [this] { m_viewModel.setErrorMessage(std::nullopt); });
    m_errorAlert->open();
}

void EditorPaneView::showExport()
{
    const std::optional<Note> note = m_viewModel.note();
    const std::optional<EditorDocument> &document = m_viewModel.currentDocument();
    // Export needs both a note and its document, and an export sheet that is already open blocks a
    // second one.
    if (!note || !document || m_exportSheet)
        return;
    m_exportSheet = new ExportView(ExportView::defaultUseCase(), nullptr, m_exportFollowUps, *note,
                                   m_viewModel.title(), *document, this);
    m_exportSheet->setWindowModality(Qt::WindowModal);
    connect(m_exportSheet, &QDialog::finished, m_exportSheet, &QObject::deleteLater);
    m_exportSheet->open();
}

void EditorPaneView::showRevisionHistory()
{
    // Only one history sheet opens at a time; the QPointer empties when the sheet deletes itself.
    if (m_historySheet)
        return;
    m_historySheet = new VersionHistorySheet(m_viewModel, this);
    connect(m_historySheet, &QDialog::finished, m_historySheet, &QObject::deleteLater);
    m_historySheet->open();
}

} // namespace mossleaf
