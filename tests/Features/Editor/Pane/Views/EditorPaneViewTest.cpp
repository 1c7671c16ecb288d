/*
 * Drives EditorPaneView over the pane state that PaneTest provides. It checks which column, header
 * controls, sheets and alerts appear for each state, and that clicks and typing reach the pane's
 * view model. The fixture makes one pane per test and shows a view of it. Notes are opened by
 * calling configure with arguments whose setNoteID records each id the view asks for instead of
 * switching. pane->page records the searches and commands the view sends to the editor page, and
 * pane->updates records stored writes. Notes, tags and revisions come from the test database.
 */
#include "Features/Editor/Pane/Views/EditorPaneView.h"
#include "Features/AI/LLMPanelViewModel.h"
#include "Features/AI/Views/LLMPanelView.h"
#include "Features/Editor/Pane/Views/ConflictBanner.h"
#include "Features/Editor/Pane/Views/ContentUnavailableView.h"
#include "Features/Editor/Pane/Views/DocumentOutlineView.h"
#include "Features/Editor/Pane/Views/FindReplaceBar.h"
#include "Features/Editor/Pane/Views/GoToLineSheet.h"
#include "Features/Editor/Pane/Views/HeadingOutlineModel.h"
#include "Features/Editor/Pane/Views/PaneHeaderBar.h"
#include "Features/Editor/Pane/Views/PaneStatusBar.h"
#include "Features/Editor/Pane/Views/SVGViewer.h"
#include "Features/Editor/Pane/Views/TagChip.h"
#include "Features/Editor/Pane/Views/TagChipsView.h"
#include "Features/Editor/Pane/Views/VersionHistorySheet.h"
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"
#include "Features/Export/Views/ExportView.h"
#include "Features/NoteGraph/NoteGraphViewModel.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"
#include "WaitFor.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

namespace mossleaf {
namespace {

// Each test gets a fresh pane from makePane. pickedNoteIDs collects every note id the view asks
// the window to switch to.
class EditorPaneViewTest : public PaneTest
{
protected:
    void SetUp() override { pane = makePane(); }

    // A pane view over the test's pane state, shown so visibility can be read.
    std::unique_ptr<EditorPaneView> makeView(EditorPaneArguments arguments = {})
    {
        auto view = std::make_unique<EditorPaneView>(*pane->model,
                                                     LLMUseCase(KeychainService("mossleaf-test")));
        view->resize(900, 600);
        view->show();
        view->configure(withPane(std::move(arguments)));
        settle();
        return view;
    }

    // Points the arguments at the test's pane model and replaces setNoteID with a recorder, so a
    // picked note is noted rather than opened.
    EditorPaneArguments withPane(EditorPaneArguments arguments)
    {
        arguments.viewModel = pane->model.get();
        arguments.setNoteID = [this](const std::optional<QUuid> &id) { pickedNoteIDs.append(id); };
        return arguments;
    }

    // Types text as the keyboard delivers it, Korean included.
    static void typeInto(QWidget *field, const QString &text)
    {
        // A key press with key code 0 whose text carries the whole string, so the field inserts it
        // at the caret. Unlike setText, this emits textEdited as real typing would.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
    }

    // Opens the note in the view as the window does, and waits for the load.
    void open(EditorPaneView &view, EditorPaneArguments arguments, const std::optional<QUuid> &id)
    {
        arguments.noteID = id;
        view.configure(withPane(std::move(arguments)));
        settle();
    }

    // Stores a minimal SVG as the diagram's content, with empty plain text.
    Note makeDiagram(const QString &title)
    {
        Note diagram = notes.createDiagramNote(std::nullopt);
        diagram = NoteUseCase::updatedNote(
            diagram, title, QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"), QString());
        notes.save(diagram);
        return diagram;
    }

    // Asks whether the widget would be visible if the given ancestor were shown. This reads the
    // view's own show and hide choices without depending on the window's state.
    static bool shown(QWidget *widget, QWidget *within) { return widget->isVisibleTo(within); }

    std::unique_ptr<Pane> pane;
    // Note ids the view asked to switch to, in order.
    QList<std::optional<QUuid>> pickedNoteIDs;
};

TEST_F(EditorPaneViewTest, EachStateShowsItsColumnAndControls)
{
    const Note text = makeNote("글", "본문");
    const Note diagram = makeDiagram("그림");
    NoteGraphViewModel graph(notes);
    enum class Column { empty, text, diagram };
    struct Case
    {
        const char *name;
        std::optional<QUuid> noteID;
        PaneDisplayMode mode;
        Column column;
        bool titleShown, titleEnabled, toolbar, zoomAndFind, modeEnabled, outline, versions,
            exportButton, related, menuActions;
    };
    // With no note, zoom, find and the mode picker stay in the header but the picker is disabled.
    // In text preview the title is shown but disabled and the toolbar is hidden. A diagram in
    // preview hides zoom, find, outline and export, yet keeps its title editable and its mode
    // picker enabled.
    const Case cases[] = {
        {"no note", std::nullopt, PaneDisplayMode::edit, Column::empty, false, true, false, true,
         false, false, false, false, false, false},
        {"text, edit", text.id, PaneDisplayMode::edit, Column::text, true, true, true, true, true,
         true, true, true, true, true},
        {"text, preview", text.id, PaneDisplayMode::preview, Column::text, true, false, false, true,
         true, true, true, true, true, true},
        {"diagram in preview", diagram.id, PaneDisplayMode::preview, Column::diagram, true, true,
         false, false, true, false, true, false, true, false},
    };
    EditorPaneArguments arguments;
    arguments.noteGraphViewModel = &graph;
    auto view = makeView(arguments);
    // One view serves all four cases. Each case opens its note, sets the mode, checks, and then
    // returns the mode to edit so the next case starts from edit.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(*view, arguments, c.noteID);
        (*pane)->setDisplayMode(c.mode);
        QWidget *const columns[] = {view->emptyColumn(), view->textColumn(), view->diagramColumn()};
        QWidget *expected = columns[int(c.column)];
        EXPECT_EQ(view->columns()->currentWidget(), expected);
        EXPECT_EQ(shown(view->titleField(), view.get()), c.titleShown);
        EXPECT_EQ(view->titleField()->isEnabled(), c.titleEnabled);
        // Tag chips are shown exactly when the title is.
        EXPECT_EQ(shown(view->tagChips(), view.get()), c.titleShown);
        if (c.column == Column::text) {
            EXPECT_EQ(shown(view->toolbar(), view.get()), c.toolbar);
            EXPECT_TRUE(shown(view->editorView(), view.get()));
            EXPECT_TRUE(shown(view->statusBar(), view.get()));
        }
        EXPECT_FALSE(shown(view->conflictBanner(), view.get()));
        EXPECT_FALSE(shown(view->findBar(), view.get()));

        PaneHeaderBar *header = view->header();
        for (QWidget *control :
             {static_cast<QWidget *>(header->zoomOutButton()),
              static_cast<QWidget *>(header->zoomLabel()),
              static_cast<QWidget *>(header->zoomInButton()),
              static_cast<QWidget *>(header->findButton()), header->modePicker()})
            EXPECT_EQ(shown(control, header), c.zoomAndFind);
        EXPECT_EQ(header->modePicker()->isEnabled(), c.modeEnabled);
        EXPECT_EQ(shown(header->outlineButton(), header), c.outline);
        EXPECT_EQ(shown(header->versionsButton(), header), c.versions);
        EXPECT_EQ(shown(header->exportButton(), header), c.exportButton);
        // In every case the AI button follows the export button's visibility.
        EXPECT_EQ(shown(header->aiButton(), header), c.exportButton);
        EXPECT_FALSE(shown(header->aiVisibleButton(), header));
        EXPECT_EQ(shown(header->relatedNotesButton(), header), c.related);
        EXPECT_FALSE(shown(header->relatedNotesOpenButton(), header));
        EXPECT_FALSE(shown(header->notePicker(), header)) << "no picker outside a split";
        EXPECT_FALSE(shown(header->closeButton(), header)) << "no close outside a split";
        EXPECT_EQ(view->offersMenuActions(), c.menuActions);
        (*pane)->setDisplayMode(PaneDisplayMode::edit);
    }
}

TEST_F(EditorPaneViewTest, BannerFindBarOutlineAndSplitControlsFollowTheirFlags)
{
    const Note text = makeNote("글", "본문");
    EditorPaneArguments arguments;
    // Giving notePickerOptions and onClosePane, even an empty list and a do-nothing callback,
    // makes the header show the note picker and close button.
    arguments.notePickerOptions = QList<NoteSummary>{};
    arguments.onClosePane = [] {};
    auto view = makeView(arguments);
    open(*view, arguments, text.id);

    (*pane)->toggleFind();
    EXPECT_TRUE(shown(view->findBar(), view.get()));
    (*pane)->setShowingOutline(true);
    EXPECT_TRUE(shown(view->outline(), view.get()));
    EXPECT_TRUE(view->header()->outlineButton()->isActive());
    EXPECT_TRUE(shown(view->header()->notePicker(), view.get()));
    EXPECT_TRUE(shown(view->header()->closeButton(), view.get()));
    EXPECT_EQ(view->header()->notePicker()->text(), "글");

    // Closing the note hides the outline panel while the pane's flag stays on. The picker and the
    // empty column then show their placeholder texts.
    open(*view, arguments, std::nullopt);
    EXPECT_FALSE(shown(view->outline(), view.get())) << "no outline without a note";
    EXPECT_TRUE((*pane)->isShowingOutline());
    EXPECT_EQ(view->header()->notePicker()->text(), "노트 선택");
    EXPECT_EQ(view->emptyColumn()->titleLabel()->text(), "메모를 선택하세요");
}

TEST_F(EditorPaneViewTest, HeaderControlsActOnThePane)
{
    const Note text = makeNote("머리", "본문");
    const Note other = makeNote("다른", "본문");
    int closes = 0;
    EditorPaneArguments arguments;
    arguments.notePickerOptions = QList<NoteSummary>{NoteSummary::of(text), NoteSummary::of(other)};
    arguments.onClosePane = [&closes] { ++closes; };
    auto view = makeView(arguments);
    open(*view, arguments, text.id);
    PaneHeaderBar *header = view->header();

    // Find and preview set the pane's state. The outline button toggles it, so two clicks turn it
    // back off.
    header->findButton()->click();
    EXPECT_TRUE((*pane)->isShowingFind());
    header->outlineButton()->click();
    EXPECT_TRUE((*pane)->isShowingOutline());
    header->outlineButton()->click();
    EXPECT_FALSE((*pane)->isShowingOutline());
    header->previewButton()->click();
    EXPECT_EQ((*pane)->displayMode(), PaneDisplayMode::preview);
    EXPECT_TRUE(header->previewButton()->isChecked());
    header->editButton()->click();
    EXPECT_EQ((*pane)->displayMode(), PaneDisplayMode::edit);
    header->closeButton()->click();
    EXPECT_EQ(closes, 1);

    // The picker menu's actions are read only after aboutToShow is emitted by hand, and the second
    // action picks the other note. The view only records the pick through setNoteID.
    Q_EMIT header->notePickerMenu()->aboutToShow();
    ASSERT_EQ(header->notePickerMenu()->actions().size(), 2);
    header->notePickerMenu()->actions().at(1)->trigger();
    EXPECT_EQ(pickedNoteIDs, QList<std::optional<QUuid>>({other.id}));

    const QList<QAction *> versions = header->versionsMenu()->actions();
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(versions.at(0)->text(), "버전으로 저장");
    EXPECT_EQ(versions.at(1)->text(), "버전 기록 보기…");
    // Saving as a version writes one revision for the open note, with the manual snapshot reason.
    versions.at(0)->trigger();
    settle();
    EXPECT_EQ(reasons(text.id), QList<NoteRevisionReason>({NoteRevisionReason::manualSnapshot}));

    // The tooltip is a rich text paragraph, while the accessible name is the plain label.
    EXPECT_EQ(header->exportButton()->toolTip(), "<p>내보내기…</p>");
    EXPECT_EQ(header->exportButton()->accessibleName(), "내보내기");
    header->exportButton()->click();
    ASSERT_TRUE(view->exportSheet());
    view->exportSheet()->reject();
    EXPECT_EQ(header->relatedNotesButton()->accessibleName(), "연관 메모, 새 창으로 열기");
}

TEST_F(EditorPaneViewTest, AIPanelStaysOpenUntilItsOwnFlagTurnsOff)
{
    const Note text = makeNote("인공지능", "본문");
    auto view = makeView();
    open(*view, {}, text.id);
    PaneHeaderBar *header = view->header();
    // Opening the AI panel swaps the header's AI button for the button that marks it shown. The
    // panel follows LLMPanelViewModel's visible flag alone: closing the note leaves it open, and
    // only clearing the flag hides it.
    EXPECT_FALSE(shown(view->aiPanel(), view.get()));
    header->aiButton()->click();
    EXPECT_TRUE(view->llmPanelViewModel()->isVisible());
    EXPECT_TRUE(shown(view->aiPanel(), view.get()));
    EXPECT_FALSE(shown(header->aiButton(), header));
    EXPECT_TRUE(shown(header->aiVisibleButton(), header));

    open(*view, {}, std::nullopt);
    EXPECT_TRUE(shown(view->aiPanel(), view.get())) << "the panel stays without a note";
    view->llmPanelViewModel()->setVisible(false);
    EXPECT_FALSE(shown(view->aiPanel(), view.get()));
    open(*view, {}, text.id);
    EXPECT_TRUE(shown(header->aiButton(), header));
}

TEST_F(EditorPaneViewTest, OnlyTypingInTheTitleFieldStagesATitle)
{
    const Note first = makeNote("첫째", "하나");
    const Note second = makeNote("둘째", "둘");
    auto view = makeView();
    open(*view, {}, first.id);
    // Opening the second note sets the field to its title without marking the note unsaved,
    // because a title set by the view is not treated as typing.
    open(*view, {}, second.id);
    EXPECT_EQ(view->titleField()->text(), "둘째");
    EXPECT_FALSE((*pane)->hasUnsavedChanges()) << "opening a note with another title";

    // A revision restored with another title sets the field and writes nothing more.
    type(*pane, "고친 본문");
    await((*pane)->saveVersion());
    await((*pane)->loadRevisions());
    const NoteRevision revision = (*pane)->revisions().constLast();
    await((*pane)->restoreRevision(revision));
    // The count of stored writes is taken right after the restore, so any write caused by the
    // restored title landing in the field would show up once the clock moves on.
    const qsizetype writesAfterRestore = pane->updates.size();
    advanceClock(10);
    EXPECT_FALSE((*pane)->hasUnsavedChanges());
    EXPECT_EQ(pane->updates.size(), writesAfterRestore) << "restoring wrote again";
    EXPECT_EQ(view->titleField()->text(), (*pane)->title());

    view->titleField()->setFocus();
    view->titleField()->selectAll();
    // Typing replaces the selected title and marks the note unsaved. One clock tick later the new
    // title is stored.
    typeInto(view->titleField(), "새 제목");
    EXPECT_TRUE((*pane)->hasUnsavedChanges());
    advanceClock(1);
    EXPECT_EQ(stored(second.id).title, "새 제목");
}

TEST_F(EditorPaneViewTest, ReloadOnTheConflictBannerKeepsTheRefusedEdits)
{
    const Note text = makeNote("충돌", "start");
    auto other = paneShowing(text);
    auto view = makeView();
    open(*view, {}, text.id);
    // Another pane saves "theirs" first, so this pane's save of "mine" hits a conflict and shows
    // the banner. The find bar can open alongside the banner.
    type(*other, "theirs");
    await((*other)->saveNow());
    type(*pane, "mine");
    await((*pane)->saveNow());
    ASSERT_TRUE((*pane)->externalConflict());
    EXPECT_TRUE(shown(view->conflictBanner(), view.get()));
    (*pane)->toggleFind();
    EXPECT_TRUE(shown(view->findBar(), view.get())) << "banner and find bar together";

    // Reload keeps this pane's refused text as a beforeConflictResolution revision and takes the
    // stored text. The poll calls settle each time so the reload's queued work can finish.
    view->conflictBanner()->reloadButton()->click();
    EXPECT_TRUE(waitFor([&] {
        settle();
        return !shown(view->conflictBanner(), view.get());
    }));
    EXPECT_EQ(reasons(text.id), QList({NoteRevisionReason::beforeConflictResolution}));
    EXPECT_EQ(revisions.revisions(text.id).constFirst().plainText, "mine");
    EXPECT_EQ(stored(text.id).plainText, "theirs");
}

TEST_F(EditorPaneViewTest, RestoredDrawingIsShownAndKeptByATitleEdit)
{
    const Note diagram = makeDiagram("그림");
    auto view = makeView();
    open(*view, {}, diagram.id);
    (*pane)->updateSVGText("<svg>new</svg>");
    // The version holds "<svg>new</svg>" while the later save holds "<svg>newest</svg>". Restoring
    // the version must show the older drawing, and a title edit afterwards must save with it.
    await((*pane)->saveVersion());
    (*pane)->updateSVGText("<svg>newest</svg>");
    await((*pane)->saveNow());
    EXPECT_EQ(view->svgViewer()->svgText(), "<svg>newest</svg>");

    await((*pane)->loadRevisions());
    await((*pane)->restoreRevision((*pane)->revisions().constFirst()));
    EXPECT_EQ(view->svgViewer()->svgText(), "<svg>new</svg>");
    // Without a selection the typed text is inserted at the caret, at the end of the title, giving
    // "그림 고침".
    typeInto(view->titleField(), " 고침");
    await((*pane)->saveNow());
    EXPECT_EQ(stored(diagram.id).documentJSON, "<svg>new</svg>");
    EXPECT_EQ(stored(diagram.id).title, "그림 고침");
}

TEST_F(EditorPaneViewTest, ZoomLabelShowsTheWholePercent)
{
    const Note text = makeNote("확대", "본문");
    auto view = makeView();
    open(*view, {}, text.id);
    PaneHeaderBar *header = view->header();
    struct Case
    {
        int zoomOuts;
        int zoomIns;
        QString label;
    };
    // Zoom moves in steps of 10 between 50% and 200%. Three outs give 70%, twenty outs stop at
    // 50%, and twelve ins stop at 200%. Six outs hit the floor at 50% before five ins climb back
    // to 100%, where an unclamped 90% would otherwise be expected.
    const Case cases[] = {
        {0, 0, "100%"}, {6, 5, "100%"}, {0, 12, "200%"}, {20, 0, "50%"}, {3, 0, "70%"}};
    for (const Case &c : cases) {
        (*pane)->resetZoom();
        for (int i = 0; i < c.zoomOuts; ++i)
            header->zoomOutButton()->click();
        for (int i = 0; i < c.zoomIns; ++i)
            header->zoomInButton()->click();
        EXPECT_EQ(header->zoomLabel()->text(), c.label) << c.zoomOuts << " out, " << c.zoomIns;
        // The accessible name spells out the percent, built from the label without its trailing
        // '%'.
        EXPECT_EQ(header->zoomLabel()->accessibleName(),
                  "확대 비율 " + c.label.chopped(1) + "퍼센트");
        // Both buttons stay enabled even at 50% and at 200%.
        EXPECT_TRUE(header->zoomInButton()->isEnabled());
        EXPECT_TRUE(header->zoomOutButton()->isEnabled());
    }
}

TEST_F(EditorPaneViewTest, UserTextIsShownVerbatim)
{
    const QString raw = "R&D <b>x</b>";
    const Note text = makeNote(raw, "본문");
    const Tag tag = tags.findOrCreateTag(raw);
    tags.replaceTags(text.id, {tag.id});
    const Tag other = tags.findOrCreateTag("A&B");
    EditorPaneArguments arguments;
    arguments.availableTags = {tag, other};
    arguments.notePickerOptions = QList<NoteSummary>{NoteSummary::of(text)};
    auto view = makeView(arguments);
    open(*view, arguments, text.id);

    QToolButton *picker = view->header()->notePicker();
    // Button and menu texts double the '&' so Qt does not take it as a mnemonic. The accessible
    // name and the title field keep the raw string, and the markup is shown literally.
    EXPECT_EQ(picker->text(), "R&&D <b>x</b>");
    EXPECT_EQ(picker->accessibleName(), raw);
    Q_EMIT view->header()->notePickerMenu()->aboutToShow();
    ASSERT_EQ(view->header()->notePickerMenu()->actions().size(), 1);
    EXPECT_EQ(view->header()->notePickerMenu()->actions().constFirst()->text(), "R&&D <b>x</b>");
    view->header()->notePickerMenu()->actions().constFirst()->trigger();
    EXPECT_EQ(pickedNoteIDs, QList<std::optional<QUuid>>({text.id}));
    EXPECT_EQ(view->titleField()->text(), raw);

    ASSERT_EQ(view->tagChips()->chips().size(), 1);
    TagChip *chip = view->tagChips()->chips().constFirst();
    EXPECT_EQ(chip->nameLabel()->text(), raw);
    // The chip label is forced to plain text, so the tag's tags are not rendered.
    EXPECT_EQ(chip->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(chip->removeButton()->accessibleName(), raw + " 태그 제거");
    EXPECT_FALSE(chip->removeButton()->toolTip().contains("<b>"))
        << "the tooltip shows the markup as text";
    Q_EMIT view->tagChips()->addMenu()->aboutToShow();
    QStringList offered;
    for (QAction *action : view->tagChips()->addMenu()->actions())
        offered.append(action->isSeparator() ? "—" : action->text());
    // The add menu offers only tags not yet on the note, then a separator and the new-tag item.
    // The ampersand is doubled here too.
    EXPECT_EQ(offered, QStringList({"A&&B", "—", "새 태그 만들기…"}));
}

TEST_F(EditorPaneViewTest, TagChipsAttachDetachAndKeepANameTypedBeforeCancel)
{
    const Note text = makeNote("태그", "본문");
    const Tag work = tags.findOrCreateTag("일");
    EditorPaneArguments arguments;
    arguments.availableTags = {work};
    auto view = makeView(arguments);
    open(*view, arguments, text.id);
    TagChipsView *chips = view->tagChips();
    EXPECT_TRUE(chips->chips().isEmpty());

    Q_EMIT chips->addMenu()->aboutToShow();
    chips->addMenu()->actions().constFirst()->trigger();
    settle();
    ASSERT_EQ(chips->chips().size(), 1);
    Q_EMIT chips->addMenu()->aboutToShow();
    // Once every known tag is attached, the menu has no tag to offer, so the separator is dropped
    // along with the tag items.
    EXPECT_EQ(chips->addMenu()->actions().size(), 1) << "only the new-tag item, no divider";

    chips->showNewTagAlert();
    ASSERT_TRUE(chips->newTagAlert());
    EXPECT_EQ(chips->newTagAlert()->windowTitle(), "새 태그");
    EXPECT_EQ(chips->newTagField()->placeholderText(), "태그 이름");
    typeInto(chips->newTagField(), "개인");
    // Cancelling closes the alert but keeps the typed name for the next opening. The add button
    // then creates and attaches the tag and clears the name.
    chips->newTagAlert()->reject();
    ASSERT_TRUE(waitFor([&] { return !chips->newTagAlert(); }));
    chips->showNewTagAlert();
    EXPECT_EQ(chips->newTagField()->text(), "개인") << "cancel keeps what was typed";
    chips->addTagButton()->click();
    settle();
    EXPECT_EQ(chips->newTagName(), "");
    ASSERT_EQ(chips->chips().size(), 2);
    // The local append and a reload sorted by name may order the two either way.
    const auto chipNamed = [&](const QString &name) {
        for (TagChip *chip : chips->chips())
            if (chip->nameLabel()->text() == name)
                return chip;
        return static_cast<TagChip *>(nullptr);
    };
    ASSERT_TRUE(chipNamed("개인"));

    // Removing a chip detaches that tag from the note, leaving only the newly created one.
    chipNamed("일")->removeButton()->click();
    settle();
    ASSERT_EQ(chips->chips().size(), 1);
    EXPECT_EQ((*pane)->noteTags().constFirst().name, "개인");
}

TEST_F(EditorPaneViewTest, SearchTextIsFoundAfterTheLastLoadOnly)
{
    const Note first = makeNote("하나", "사과");
    const Note second = makeNote("둘", "배");
    EditorPaneArguments arguments;
    arguments.searchHighlightQuery = QString("사과");
    auto view = makeView(arguments);
    // Searches sent while building the view are cleared, so only those from the configures below
    // are counted.
    pane->page->searches.clear();

    arguments.viewModel = pane->model.get();
    arguments.noteID = first.id;
    view->configure(arguments);
    arguments.noteID = second.id;
    view->configure(arguments);
    settle();
    // The second configure overtakes the first load, so only one search runs, and it is not case
    // sensitive.
    ASSERT_EQ(pane->page->searches.size(), 1) << "the overtaken load finds nothing";
    EXPECT_EQ(pane->page->searches.constFirst().text, "사과");
    EXPECT_FALSE(pane->page->searches.constFirst().caseSensitive);

    // A changed query searches again. Clearing it with nullopt or an empty string sends no further
    // search.
    arguments.searchHighlightQuery = QString("배");
    view->configure(arguments);
    arguments.searchHighlightQuery = std::nullopt;
    view->configure(arguments);
    arguments.searchHighlightQuery = QString();
    view->configure(arguments);
    ASSERT_EQ(pane->page->searches.size(), 2);
    EXPECT_EQ(pane->page->searches.at(1).text, "배");
    EXPECT_FALSE((*pane)->isShowingFind()) << "a search text never opens the find bar";
}

TEST_F(EditorPaneViewTest, MenuActionsComeAndGoWithATextNote)
{
    const Note text = makeNote("글", "본문");
    const Note diagram = makeDiagram("그림");
    auto view = makeView();
    QSignalSpy changes(view.get(), &EditorPaneView::menuActionsChanged);
    open(*view, {}, text.id);
    EXPECT_TRUE(view->offersMenuActions());
    open(*view, {}, diagram.id);
    EXPECT_FALSE(view->offersMenuActions());
    open(*view, {}, std::nullopt);
    EXPECT_FALSE(view->offersMenuActions());
    // menuActionsChanged fires only when the offer flips: on for the text note and off for the
    // diagram. No signal comes for the empty pane, which leaves two signals in all.
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(EditorPaneViewTest, OutlineKeepsExpansionByPositionAndSkipsAnUnchangedReport)
{
    const Note text = makeNote("개요", "본문");
    auto view = makeView();
    open(*view, {}, text.id);
    (*pane)->setShowingOutline(true);
    DocumentOutlineView *outline = view->outline();
    EXPECT_EQ(outline->width(), DocumentOutlineView::panelWidth);
    EXPECT_TRUE(shown(outline->emptyView(), outline));

    // Six headings give two roots, A at level 2 and D at level 1, with B and C under A and E and F
    // under D. A title of spaces and a tab shows the placeholder. A newline-only title and a
    // padded title are shown unchanged.
    const QList<HeadingOutlineItem> report = {{1, 2, "A"},  {10, 3, "B"},  {20, 3, " \t"},
                                              {30, 1, "D"}, {40, 4, "\n"}, {50, 2, " F "}};
    (*pane)->editorBridgeDidChangeHeadings(nullptr, report);
    QTreeView *tree = outline->tree();
    EXPECT_TRUE(shown(tree, outline));
    ASSERT_EQ(outline->model()->rowCount(), 2);
    EXPECT_FALSE(tree->isExpanded(outline->model()->indexForPos(1))) << "rows start collapsed";
    tree->expand(outline->model()->indexForPos(30));
    const QModelIndex blank = outline->model()->indexForPos(20);
    EXPECT_EQ(blank.data().toString(), "제목 없음");
    EXPECT_EQ(outline->model()->indexForPos(40).data().toString(), "\n");
    EXPECT_EQ(outline->model()->indexForPos(50).data().toString(), " F ");

    // Sending the same report again must not reset the model. A changed report resets it once, and
    // expansion carries over by heading position, so D at 30 stays expanded and A at 1 stays
    // collapsed.
    QSignalSpy resets(outline->model(), &QAbstractItemModel::modelReset);
    (*pane)->editorBridgeDidChangeHeadings(nullptr, report);
    EXPECT_EQ(resets.size(), 0) << "an unchanged report rebuilds nothing";
    QList<HeadingOutlineItem> edited = report;
    edited.insert(0, {0, 1, "새 제목"});
    (*pane)->editorBridgeDidChangeHeadings(nullptr, edited);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_TRUE(tree->isExpanded(outline->model()->indexForPos(30)));
    EXPECT_FALSE(tree->isExpanded(outline->model()->indexForPos(1)));

    pane->page->commands.clear();
    const QModelIndex row = outline->model()->indexForPos(30);
    // Clicking a row sends one scrollToHeading command with that row's position and leaves its
    // expansion as it was.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
    ASSERT_EQ(pane->page->commands.size(), 1);
    EXPECT_EQ(pane->page->commands.constFirst().name, "scrollToHeading");
    EXPECT_EQ(pane->page->commands.constFirst().args->value("pos").toLongLong(), 30);
    EXPECT_TRUE(tree->isExpanded(row)) << "a click scrolls only";

    outline->closeButton()->click();
    EXPECT_FALSE((*pane)->isShowingOutline());
    EXPECT_FALSE(shown(outline, view.get()));
}

TEST_F(EditorPaneViewTest, SheetsAndTheAlertFollowThePaneState)
{
    const Note text = makeNote("시트", "본문");
    QWidget window;
    window.resize(900, 600);
    // The view sits in a plain parent window, so its sheets have a window to be modal to. Each
    // sheet or alert appears when the pane's state turns on and is gone once dismissed.
    auto *view =
        new EditorPaneView(*pane->model, LLMUseCase(KeychainService("mossleaf-test")), &window);
    window.show();
    EditorPaneArguments arguments;
    arguments.viewModel = pane->model.get();
    arguments.noteID = text.id;
    view->configure(arguments);
    settle();

    (*pane)->toggleGoToLine();
    ASSERT_TRUE(view->goToLineSheet());
    EXPECT_TRUE(view->goToLineSheet()->isVisible());
    // Escape closes the go-to-line sheet and clears the pane's flag, and the sheet is then
    // deleted.
    QTest::keyClick(view->goToLineSheet(), Qt::Key_Escape);
    EXPECT_FALSE((*pane)->isShowingGoToLine());
    EXPECT_TRUE(waitFor([&] { return !view->goToLineSheet(); }));

    (*pane)->showError("첫 오류");
    ASSERT_TRUE(view->errorAlert());
    EXPECT_EQ(view->errorAlert()->windowTitle(), "오류");
    (*pane)->showError("둘째 <b>오류</b>");
    // The alert shows the latest error as plain text with its markup kept literal. Its single OK
    // button clears the pane's error.
    EXPECT_EQ(view->errorAlert()->text(), "둘째 <b>오류</b>");
    EXPECT_EQ(view->errorAlert()->textFormat(), Qt::PlainText);
    ASSERT_EQ(view->errorAlert()->buttons().size(), 1);
    EXPECT_EQ(view->errorAlert()->buttons().constFirst()->text(), "확인");
    view->errorAlert()->buttons().constFirst()->click();
    EXPECT_FALSE((*pane)->errorMessage());

    (*pane)->setPdfPreviewURL(QDir(QDir::tempPath()).filePath("없는 파일.pdf"));
    ASSERT_TRUE(view->pdfSheet());
    EXPECT_TRUE(view->pdfSheet()->isVisible());
    view->pdfSheet()->reject();
    EXPECT_FALSE((*pane)->pdfPreviewURL()) << "closing the sheet clears the address";
    EXPECT_TRUE(waitFor([&] { return !view->pdfSheet(); }));

    // The versions menu's second item opens the history sheet, window-modal on the parent window.
    view->header()->versionsMenu()->actions().at(1)->trigger();
    ASSERT_TRUE(view->revisionHistorySheet());
    EXPECT_TRUE(view->revisionHistorySheet()->isVisible());
    EXPECT_EQ(view->revisionHistorySheet()->windowModality(), Qt::WindowModal);
    view->revisionHistorySheet()->reject();
    EXPECT_TRUE(waitFor([&] { return !view->revisionHistorySheet(); }));

    view->showExport();
    ASSERT_TRUE(view->exportSheet());
    EXPECT_EQ(view->exportSheet()->windowModality(), Qt::WindowModal);
    // A second showExport while the sheet is open still leaves a sheet that one reject closes.
    view->showExport();
    view->exportSheet()->reject();
    EXPECT_TRUE(waitFor([&] { return !view->exportSheet(); }));
}

} // namespace
} // namespace mossleaf
