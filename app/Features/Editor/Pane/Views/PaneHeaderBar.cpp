/*
 * Builds a bar of controls for an editor pane and routes each click either to an action on
 * EditorViewModel or LLMPanelViewModel or to one of its own signals. refresh recomputes every
 * control's text, visibility and checked state from the models; it runs on construction, whenever
 * either model emits changed or the note graph model emits visibilityChanged, and after each
 * setter. The note picker's menu is rebuilt from the stored options each time it is about to open.
 */
#include "Features/Editor/Pane/Views/PaneHeaderBar.h"

#include "Features/AI/LLMPanelViewModel.h"
#include "Features/Common/Views/MenuText.h"
#include "Features/Editor/State/EditorViewModel.h"
#include "Features/Editor/Toolbar/Views/ToolTips.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"
#include "Features/NoteGraph/NoteGraphViewModel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace mossleaf {

PaneHeaderBar::PaneHeaderBar(EditorViewModel &viewModel, LLMPanelViewModel &llmPanelViewModel,
                             QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_llmPanelViewModel(llmPanelViewModel)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(12, 6, 12, 6);
    m_layout->setSpacing(10);

    m_notePicker = new QToolButton;
    m_notePicker->setAutoRaise(true);
    // With instant popup, a click opens the menu straight away rather than needing a press and
    // hold.
    m_notePicker->setPopupMode(QToolButton::InstantPopup);
    m_notePicker->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_notePicker->setMaximumWidth(notePickerMaximumWidth);
    m_notePickerMenu = new QMenu(m_notePicker);
    m_notePicker->setMenu(m_notePickerMenu);
    // Filling the menu only as it opens means it always reflects the options most recently passed
    // to setNotePickerOptions.
    connect(m_notePickerMenu, &QMenu::aboutToShow, this, &PaneHeaderBar::fillNotePicker);
    m_layout->addWidget(m_notePicker);
    m_layout->addSpacing(4);
    // The stretch sits after the picker, so every later control is pushed to the right edge.
    m_layout->addStretch(1);

    m_zoomOut = addButton("minus.magnifyingglass", QStringLiteral("축소"));
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { m_viewModel.zoomOut(); });
    m_zoomLabel = new QLabel;
    m_zoomLabel->setTextFormat(Qt::PlainText);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel->setFixedWidth(zoomLabelWidth);
    QFont caption = m_zoomLabel->font();
    // The zoom caption uses 85% of the label's default point size.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    caption.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    m_zoomLabel->setFont(caption);
    m_layout->addWidget(m_zoomLabel);
    m_zoomIn = addButton("plus.magnifyingglass", QStringLiteral("확대"));
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { m_viewModel.zoomIn(); });
    m_find = addButton("magnifyingglass", QStringLiteral("이 패널에서 찾기"));
    connect(m_find, &QToolButton::clicked, this, [this] { m_viewModel.toggleFind(); });
    m_modePicker = makeModePicker();
    m_layout->addWidget(m_modePicker);

    m_outline = addButton("list.bullet.indent", QStringLiteral("문서 개요"));
    m_outline->setCheckable(true);
    // The new value comes from the model rather than the button's checked state; what the button
    // shows is set back by refresh through setActive.
    connect(m_outline, &QToolButton::clicked, this,
            [this] { m_viewModel.setShowingOutline(!m_viewModel.isShowingOutline()); });
    m_versions = addButton("clock.arrow.circlepath", QStringLiteral("버전 기록"));
    // The versions button opens its menu at once: one entry saves a version through the model, the
    // other only emits revisionHistoryRequested.
    m_versions->setPopupMode(QToolButton::InstantPopup);
    m_versionsMenu = new QMenu(m_versions);
    m_versionsMenu->addAction(QStringLiteral("버전으로 저장"), this,
                              [this] { m_viewModel.saveVersion(); });
    m_versionsMenu->addAction(QStringLiteral("버전 기록 보기…"), this,
                              &PaneHeaderBar::revisionHistoryRequested);
    m_versions->setMenu(m_versionsMenu);
    m_export = addButton("square.and.arrow.up", QStringLiteral("내보내기…"));
    m_export->setAccessibleName(QStringLiteral("내보내기"));
    connect(m_export, &QToolButton::clicked, this, &PaneHeaderBar::exportRequested);

    // Both AI symbols and both related-notes symbols are buttons of their own; the state picks
    // which one shows.
    m_ai = addButton("sparkles", QStringLiteral("AI 패널"));
    m_aiVisible = addButton("sparkles.rectangle.stack.fill", QStringLiteral("AI 패널"));
    // Both AI buttons flip the same visibility flag; refresh then shows the one that matches it.
    for (ToolbarIconButton *button : {m_ai, m_aiVisible}) {
        connect(button, &QToolButton::clicked, this,
                [this] { m_llmPanelViewModel.setVisible(!m_llmPanelViewModel.isVisible()); });
    }
    m_related = addButton("point.3.filled.connected.trianglepath.dotted",
                          QStringLiteral("연관 메모 (새 창)"));
    m_relatedOpen =
        addButton("point.3.connected.trianglepath.dotted", QStringLiteral("연관 메모 (새 창)"));
    // The open variant is shown checked and active, so it reads as pressed while the graph is
    // open.
    m_relatedOpen->setCheckable(true);
    m_relatedOpen->setActive(true);
    for (ToolbarIconButton *button : {m_related, m_relatedOpen}) {
        button->setAccessibleName(QStringLiteral("연관 메모, 새 창으로 열기"));
        connect(button, &QToolButton::clicked, this, &PaneHeaderBar::relatedNotesRequested);
    }
    m_close = addButton("xmark.circle", QStringLiteral("분할 닫기"));
    connect(m_close, &QToolButton::clicked, this, &PaneHeaderBar::closePaneRequested);

    // The initial refresh on the next lines sets every control's visibility before the bar is
    // first shown.
    connect(&m_viewModel, &EditorViewModel::changed, this, &PaneHeaderBar::refresh);
    connect(&m_llmPanelViewModel, &LLMPanelViewModel::changed, this, &PaneHeaderBar::refresh);
    refresh();
}

// Each button is appended to the layout as it is made, so the order of these calls is the order on
// screen.
ToolbarIconButton *PaneHeaderBar::addButton(const char *symbol, const QString &label)
{
    auto *button = new ToolbarIconButton(QString::fromLatin1(symbol), label);
    m_layout->addWidget(button);
    return button;
}

QWidget *PaneHeaderBar::makeModePicker()
{
    auto *picker = new QWidget;
    picker->setFixedWidth(modePickerWidth);
    auto *layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A QButtonGroup is exclusive by default, so at most one of the two segments stays checked.
    auto *group = new QButtonGroup(picker);
    const auto segment = [&](const QString &text, PaneDisplayMode mode) {
        auto *button = new QToolButton;
        button->setText(text);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button);
        layout->addWidget(button);
        // The mode is captured by value for each segment; the checked states are synced back from
        // the model in refresh.
        connect(button, &QToolButton::clicked, this,
                [this, mode] { m_viewModel.setDisplayMode(mode); });
        return button;
    };
    m_editButton = segment(QStringLiteral("편집"), PaneDisplayMode::edit);
    m_previewButton = segment(QStringLiteral("미리보기"), PaneDisplayMode::preview);
    return picker;
}

void PaneHeaderBar::setNotePickerOptions(const std::optional<QList<NoteSummary>> &options)
{
    m_notePickerOptions = options;
    refresh();
}

void PaneHeaderBar::setClosable(bool closable)
{
    m_closable = closable;
    refresh();
}

void PaneHeaderBar::setNoteGraphViewModel(NoteGraphViewModel *viewModel)
{
    // Setting the same model again is a no-op and does not reconnect.
    if (m_noteGraphViewModel == viewModel)
        return;
    // Removes every connection from the old graph model to this bar, so it no longer triggers
    // refresh.
    if (m_noteGraphViewModel)
        disconnect(m_noteGraphViewModel, nullptr, this, nullptr);
    m_noteGraphViewModel = viewModel;
    if (viewModel)
        connect(viewModel, &NoteGraphViewModel::visibilityChanged, this, &PaneHeaderBar::refresh);
    refresh();
}

void PaneHeaderBar::fillNotePicker()
{
    m_notePickerMenu->clear();
    // With no options the menu is left empty.
    if (!m_notePickerOptions)
        return;
    for (const NoteSummary &note : std::as_const(*m_notePickerOptions)) {
        QAction *item = m_notePickerMenu->addAction(MenuText::verbatim(note.displayTitle()));
        item->setData(note.id);
        // The id is copied into the lambda, so the signal carries the note's id even after the
        // options are replaced.
        connect(item, &QAction::triggered, this, [this, id = note.id] { Q_EMIT notePicked(id); });
    }
}

void PaneHeaderBar::refresh()
{
    const std::optional<Note> note = m_viewModel.note();
    const bool hasNote = note.has_value();
    // The three cases, no note, a diagram note and a text note, decide which controls show below.
    const bool isDiagram = hasNote && note->kind == NoteKind::diagram;
    const bool textNote = hasNote && !isDiagram;

    m_notePicker->setVisible(m_notePickerOptions.has_value());
    const QString pickerTitle = hasNote ? note->displayTitle() : QStringLiteral("노트 선택");
    // Leaves two average character widths of the maximum width free: with a 7 px average, a title
    // is cut to 146 px.
    const int room = notePickerMaximumWidth - 2 * m_notePicker->fontMetrics().averageCharWidth();
    m_notePicker->setText(MenuText::verbatim(
        m_notePicker->fontMetrics().elidedText(pickerTitle, Qt::ElideRight, room)));
    // The accessible name keeps the full title even when the visible text is elided.
    m_notePicker->setAccessibleName(pickerTitle);

    // Zoom, find and the edit or preview picker are hidden for diagram notes.
    for (QWidget *control :
         {static_cast<QWidget *>(m_zoomOut), static_cast<QWidget *>(m_zoomLabel),
          static_cast<QWidget *>(m_zoomIn), static_cast<QWidget *>(m_find), m_modePicker})
        control->setVisible(!isDiagram);
    const int percent = m_viewModel.zoomPercent();
    m_zoomLabel->setText(QStringLiteral("%1%").arg(percent));
    m_zoomLabel->setAccessibleName(QStringLiteral("확대 비율 %1퍼센트").arg(percent));
    // The mode picker stays visible without a note but cannot be used.
    m_modePicker->setEnabled(hasNote);
    const bool editing = m_viewModel.displayMode() == PaneDisplayMode::edit;
    m_editButton->setChecked(editing);
    m_previewButton->setChecked(!editing);

    m_outline->setVisible(textNote);
    m_outline->setActive(m_viewModel.isShowingOutline());
    m_versions->setVisible(hasNote);
    m_export->setVisible(textNote);
    const bool aiVisible = m_llmPanelViewModel.isVisible();
    // For a text note exactly one of the two AI buttons shows; for other notes neither does.
    m_ai->setVisible(textNote && !aiVisible);
    m_aiVisible->setVisible(textNote && aiVisible);
    const bool graphOpen = m_noteGraphViewModel && m_noteGraphViewModel->isVisible();
    // The plain related-notes button needs a graph model that is not showing its graph; the open
    // variant shows only while the graph is open.
    m_related->setVisible(hasNote && m_noteGraphViewModel && !graphOpen);
    m_relatedOpen->setVisible(hasNote && graphOpen);
    m_close->setVisible(m_closable);
}

} // namespace mossleaf
