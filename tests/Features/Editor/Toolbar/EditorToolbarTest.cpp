/*
 * Exercises EditorToolbar against a RecordingToolbarEditor, which logs each command the toolbar
 * sends and lets a test push a selection state back into the toolbar. The fixture seeds the shared
 * LastColorStore before building and showing a 1400-pixel-wide toolbar, so the colour apply
 * buttons send known values. The click and choose helpers wrap a button found by accessible name,
 * or a menu item found by title, into a callable. sentBy runs one such callable and expects
 * exactly one logged command. The tests then drive controls, menus, prompts, colour popovers and
 * scrolling, and compare what was sent or displayed.
 */
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"
#include "Features/Editor/State/CodeLanguage.h"
#include "Features/Editor/Toolbar/LastColorStore.h"
#include "Features/Editor/Toolbar/Views/ColorPalettePopover.h"
#include "Features/Editor/Toolbar/Views/ColorSplitButton.h"
#include "Features/Editor/Toolbar/Views/ColorSwatchButton.h"
#include "Features/Editor/Toolbar/Views/FontFamilyMenu.h"
#include "Features/Editor/Toolbar/Views/ToolbarPrompt.h"
#include "QtPrinters.h"
#include "RecordingToolbarEditor.h"
#include "ToolbarTestSupport.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

using Command = RecordingToolbarEditor::Command;

// Expected command whose args stay nullopt, for commands that take no arguments.
Command command(const char *name)
{
    return {QString::fromLatin1(name), std::nullopt};
}

Command command(const char *name, QVariantMap args)
{
    return {QString::fromLatin1(name), std::move(args)};
}

// Families given to the toolbar: a plain name, one with an ampersand that menu text must double,
// one made of quotes and script punctuation, and one with a Unicode line separator and both quote
// kinds. The tests expect each to come back unchanged in setFontFamily.
const QStringList families{"Alpha", "Tom & Jerry", "\");alert(1);//",
                           QString::fromUtf8("Line\u2028Sep 'quoted' \"double\"")};

// The mark and block buttons, which light up with the selection.
const QStringList markAndBlockLabels{
    "굵게",       "기울임", "밑줄", "취소선", "인라인 코드", "글머리 기호 목록", "번호 매기기 목록",
    "체크리스트", "인용문"};

// A fresh editor and toolbar for each test. The editor is declared first, so it is destroyed after
// the toolbar that was built with it.
class EditorToolbarTest : public testing::Test
{
protected:
    // Both colours are set before the toolbar is built so its split buttons start from them. The
    // store is shared, so without this a choice left by an earlier test would change the colour
    // the apply buttons send.
    void SetUp() override
    {
        LastColorStore::shared().setLastHex(ColorSplitKind::text, "#DC2626");
        LastColorStore::shared().setLastHex(ColorSplitKind::highlight, "#FFF59D");
        toolbar = std::make_unique<EditorToolbar>(editor, nullptr, families);
        // Only the width is forced; the height stays whatever the toolbar chose. The narrow-pane
        // test shrinks it again.
        toolbar->resize(1400, toolbar->height());
        toolbar->show();
    }

    // Runs the action and returns the one command it sent.
    Command sentBy(const std::function<void()> &action)
    {
        // Clearing first isolates the action's own command from anything the setup sent.
        editor.commands.clear();
        action();
        // A non-fatal check: if nothing was sent, value(0) yields a default Command, and the
        // caller's comparison fails readably instead of crashing.
        EXPECT_EQ(editor.commands.size(), 1);
        return editor.commands.value(0);
    }

    // Only the pointer is captured, so the name must be a literal that outlives the lambda. The
    // button is looked up when the lambda runs, not when it is built.
    std::function<void()> click(const char *accessibleName)
    {
        return [this, accessibleName] {
            buttonNamed(toolbar.get(), QString::fromUtf8(accessibleName))->click();
        };
    }

    // The menu is found by object name and the item by its visible title, both at trigger time;
    // the title is copied into the lambda.
    std::function<void()> choose(const char *menu, const QString &title)
    {
        return [this, menu, title] { menuItem(menuOf(toolbar.get(), menu), title)->trigger(); };
    }

    RecordingToolbarEditor editor;
    std::unique_ptr<EditorToolbar> toolbar;
};

TEST_F(EditorToolbarTest, EveryControlSendsItsCommandWithExactArguments)
{
    // Sizes travel as text with their unit, e.g. "5pt", never as numbers.
    const auto size = [](const char *value) {
        return QVariantMap{{"size", QString::fromLatin1(value)}};
    };
    // The menu title "Tom && Jerry" is the ampersand-escaped display form, while the command
    // carries the raw family "Tom & Jerry".
    const std::vector<std::pair<std::function<void()>, Command>> table = {
        {choose("headingMenu", "본문"), command("setParagraph")},
        {choose("headingMenu", "제목 1"), command("setHeading", {{"level", 1}})},
        {choose("headingMenu", "제목 6"), command("setHeading", {{"level", 6}})},
        {choose("fontFamilyMenu", "시스템 기본"), command("unsetFontFamily")},
        {choose("fontFamilyMenu", "Alpha"), command("setFontFamily", {{"family", "Alpha"}})},
        {choose("fontFamilyMenu", "Tom && Jerry"),
         command("setFontFamily", {{"family", "Tom & Jerry"}})},
        {choose("fontFamilyMenu", families[2]),
         command("setFontFamily", {{"family", families[2]}})},
        {choose("fontFamilyMenu", families[3]),
         command("setFontFamily", {{"family", families[3]}})},
        {choose("fontSizeMenu", "기본값"), command("unsetFontSize")},
        {choose("fontSizeMenu", "5pt"), command("setFontSize", size("5pt"))},
        {choose("fontSizeMenu", "125pt"), command("setFontSize", size("125pt"))},
        {click("굵게"), command("toggleBold")},
        {click("기울임"), command("toggleItalic")},
        {click("밑줄"), command("toggleUnderline")},
        {click("취소선"), command("toggleStrike")},
        {click("인라인 코드"), command("toggleInlineCode")},
        {click("글자색 적용"), command("setTextColor", {{"color", "#DC2626"}})},
        {click("형광펜 적용"), command("setHighlight", {{"color", "#FFF59D"}})},
        {click("글머리 기호 목록"), command("toggleBulletList")},
        {click("번호 매기기 목록"), command("toggleOrderedList")},
        {click("체크리스트"), command("toggleTaskList")},
        {click("인용문"), command("toggleBlockquote")},
        {choose("codeBlockMenu", "C++"), command("toggleCodeBlock", {{"language", "cpp"}})},
        {choose("codeBlockMenu", "Plain Text"),
         command("toggleCodeBlock", {{"language", "plaintext"}})},
        {click("구분선 삽입"), command("setHorizontalRule")},
        {click("접을 수 있는 세부 블록 삽입"), command("insertDetails")},
        {choose("tableMenu", "표 삽입 (3×3)"), command("insertTable", {{"rows", 3}, {"cols", 3}})},
        {choose("tableMenu", "위에 행 추가"), command("addRowBefore")},
        {choose("tableMenu", "아래에 행 추가"), command("addRowAfter")},
        {choose("tableMenu", "행 삭제"), command("deleteRow")},
        {choose("tableMenu", "왼쪽에 열 추가"), command("addColumnBefore")},
        {choose("tableMenu", "오른쪽에 열 추가"), command("addColumnAfter")},
        {choose("tableMenu", "열 삭제"), command("deleteColumn")},
        {choose("tableMenu", "셀 병합"), command("mergeCells")},
        {choose("tableMenu", "셀 분할"), command("splitCell")},
        {choose("tableMenu", "헤더 행 전환"), command("toggleHeaderRow")},
        {choose("tableMenu", "표 삭제"), command("deleteTable")},
        {click("실행 취소"), command("undo")},
        {click("다시 실행"), command("redo")},
    };
    // SCOPED_TRACE tags any failure with the expected command's name, so a bad row in the table is
    // easy to spot.
    for (const auto &[action, expected] : table) {
        SCOPED_TRACE(expected.name.toStdString());
        const Command sent = sentBy(action);
        EXPECT_EQ(sent, expected);
        // Whole numbers travel as integers, sizes as text with their unit.
        if (sent.args) {
            // Equal-looking maps could still differ in stored type, so the QVariant type ids are
            // checked directly.
            for (const char *key : {"level", "rows", "cols"}) {
                if (sent.args->contains(key)) {
                    EXPECT_EQ(sent.args->value(key).typeId(), QMetaType::Int);
                }
            }
            if (sent.args->contains("size")) {
                EXPECT_EQ(sent.args->value("size").typeId(), QMetaType::QString);
            }
        }
    }
    // No selection was reported in this test, so after every action each button must still be
    // enabled.
    for (const QAbstractButton *button : toolbar->findChildren<QAbstractButton *>())
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(EditorToolbarTest, MenusHoldTheirEntriesInOrder)
{
    // menuTitles renders separators as "-".
    EXPECT_EQ(menuTitles(menuOf(toolbar.get(), "headingMenu")),
              (QStringList{"본문", "제목 1", "제목 2", "제목 3", "제목 4", "제목 5", "제목 6"}));
    EXPECT_EQ(menuTitles(menuOf(toolbar.get(), "fontSizeMenu")),
              (QStringList{"기본값", "-", "5pt", "10pt", "15pt", "20pt", "50pt", "60pt", "100pt",
                           "125pt", "-", "직접 입력…"}));
    QStringList languages;
    for (const CodeLanguageOption &option : CodeLanguage::all())
        languages.append(option.label);
    // The code block menu mirrors CodeLanguage::all in its order and labels.
    EXPECT_EQ(menuTitles(menuOf(toolbar.get(), "codeBlockMenu")), languages);
    EXPECT_EQ(menuTitles(menuOf(toolbar.get(), "tableMenu")),
              (QStringList{"표 삽입 (3×3)", "-", "위에 행 추가", "아래에 행 추가", "행 삭제", "-",
                           "왼쪽에 열 추가", "오른쪽에 열 추가", "열 삭제", "-", "셀 병합",
                           "셀 분할", "헤더 행 전환", "-", "표 삭제"}));
    const QMenu *familyMenu = menuOf(toolbar.get(), "fontFamilyMenu");
    EXPECT_EQ(menuTitles(familyMenu),
              (QStringList{"시스템 기본", "-", "Alpha", "Tom && Jerry", families[2], families[3]}));
    // Index 2 is "Alpha", after the default entry and the separator. Each family entry previews
    // itself in its own face at 13 pixels.
    const QFont face = familyMenu->actions()[2]->font();
    EXPECT_EQ(face.families(), QStringList{"Alpha"});
    EXPECT_EQ(face.pixelSize(), 13);

    // With no installed families, the menu still holds the default entry and its separator.
    const FontFamilyMenu noFonts(
        {}, [](const QString &) {}, [] {});
    EXPECT_EQ(menuTitles(&noFonts), (QStringList{"시스템 기본", "-"}));
}

TEST_F(EditorToolbarTest, IconControlsCarryTheirLabelsAsTooltipAndAccessibleName)
{
    const QStringList labels =
        markAndBlockLabels +
        QStringList{"링크 추가",      "구분선 삽입", "접을 수 있는 세부 블록 삽입",
                    "실행 취소",      "다시 실행",   "글자 크기",
                    "코드 블록 삽입", "표 편집"};
    for (const QString &label : labels) {
        const QAbstractButton *button = buttonNamed(toolbar.get(), label);
        ASSERT_NE(button, nullptr);
        // plainToolTip is compared, so any markup in the tooltip does not matter here.
        EXPECT_EQ(plainToolTip(button), label);
    }
    // Only the buttons that light up report a checked state to assistive technology.
    for (const QString &label : labels)
        EXPECT_EQ(buttonNamed(toolbar.get(), label)->isCheckable(),
                  markAndBlockLabels.contains(label))
            << label.toStdString();
    // The heading menu shows its current value as text and so carries no tooltip.
    const auto *heading = toolbar->findChild<QToolButton *>("headingMenu");
    EXPECT_TRUE(heading->toolTip().isEmpty());
    // The text colour apply button's tooltip refers to the last colour used.
    EXPECT_EQ(buttonNamed(toolbar.get(), "글자색 적용")->toolTip().contains("마지막에 쓴 색"),
              true);
}

// One selection report: the mark names, the block type, and the labels of the buttons expected to
// light up.
struct ActiveCase
{
    QList<QString> marks;
    QString block;
    QStringList active;
};

TEST_F(EditorToolbarTest, ActiveMarksAndBlockFollowTheSelection)
{
    // Names match case-sensitively, so "Bold", "STRIKE" and "BulletList" light nothing. "link" and
    // "heading" have no button among these labels.
    const ActiveCase cases[] = {
        {{}, "paragraph", {}},
        {{"bold", "italic"}, "paragraph", {"굵게", "기울임"}},
        {{"Bold", "STRIKE"}, "heading", {}},
        {{"underline", "strike", "code", "link"},
         "taskList",
         {"밑줄", "취소선", "인라인 코드", "체크리스트"}},
        {{}, "bulletList", {"글머리 기호 목록"}},
        {{}, "orderedList", {"번호 매기기 목록"}},
        {{}, "blockquote", {"인용문"}},
        {{}, "BulletList", {}},
    };
    for (const ActiveCase &activeCase : cases) {
        EditorSelectionState selection;
        selection.activeMarks = activeCase.marks;
        selection.activeBlockType = activeCase.block;
        editor.setSelection(selection);
        for (const QString &label : markAndBlockLabels) {
            SCOPED_TRACE(label.toStdString() + " in " + activeCase.block.toStdString());
            auto *button = buttonNamed<ToolbarIconButton>(toolbar.get(), label);
            EXPECT_EQ(button->isActive(), activeCase.active.contains(label));
            // Active and checked must agree, since the checked state is what assistive technology
            // reads.
            EXPECT_EQ(button->isChecked(), activeCase.active.contains(label));
        }
    }
    // A click sends the command but leaves the active state to the page's next report.
    ToolbarIconButton *bold = buttonNamed<ToolbarIconButton>(toolbar.get(), "굵게");
    // click() on a checkable button flips its checked state, yet isActive stays false until a new
    // selection arrives.
    bold->click();
    EXPECT_FALSE(bold->isActive());
}

TEST_F(EditorToolbarTest, LabelsFollowTheSelection)
{
    auto *heading = toolbar->findChild<QToolButton *>("headingMenu");
    auto *family = toolbar->findChild<QToolButton *>("fontFamilyMenu");
    auto *size = toolbar->findChild<QToolButton *>("fontSizeMenu");
    // These are the defaults shown before any selection is reported.
    EXPECT_EQ(heading->text(), "본문");
    EXPECT_EQ(size->text(), "크기");
    EXPECT_EQ(family->text(), "글꼴");
    EXPECT_EQ(plainToolTip(family), "글꼴");
    EXPECT_EQ(family->accessibleName(), "글꼴");

    EditorSelectionState selection;
    selection.headingLevel = 3;
    // A fractional size is shown in whole points: 22.5pt appears as "22pt".
    selection.fontSize = "22.5pt";
    // Only the first family of a CSS list is shown, with its quotes stripped. The full list goes
    // to the tooltip, and the accessible name stays the generic label.
    selection.fontFamily = R"("Noto Sans", Tom & Jerry, serif)";
    selection.textColor = "rgb(37, 99, 235)";
    editor.setSelection(selection);
    EXPECT_EQ(heading->text(), "제목 3");
    EXPECT_EQ(size->text(), "22pt");
    EXPECT_EQ(family->text(), "Noto Sans");
    EXPECT_EQ(plainToolTip(family), R"("Noto Sans", Tom & Jerry, serif)");
    EXPECT_EQ(family->accessibleName(), "글꼴");
    // The first split button is the text colour. It keeps the rgb() form exactly as the page
    // reported it.
    EXPECT_EQ(toolbar->findChildren<ColorSplitButton *>()[0]->currentCSSColor(),
              "rgb(37, 99, 235)");

    selection.fontFamily = "A & B";
    editor.setSelection(selection);
    // The ampersand is doubled in the button text so Qt does not read it as a mnemonic.
    EXPECT_EQ(family->text(), "A && B");

    const int width = family->width();
    // Sixty W's overflow the button and are elided with a trailing ellipsis. The width stays fixed
    // at 104 pixels, so a long name never shifts the rest of the row.
    selection.fontFamily = QString(60, u'W');
    editor.setSelection(selection);
    EXPECT_TRUE(family->text().endsWith(u'…'));
    EXPECT_EQ(family->width(), width);
    EXPECT_EQ(width, 104);
}

TEST_F(EditorToolbarTest, MenusAreNeverRebuiltOnSelectionChanges)
{
    // QAction pointers are compared, so a rebuilt menu with identical titles would still fail.
    QList<QAction *> before;
    for (const char *menu :
         {"headingMenu", "fontFamilyMenu", "fontSizeMenu", "codeBlockMenu", "tableMenu"})
        before += menuOf(toolbar.get(), menu)->actions();
    for (int step = 0; step < 50; ++step) {
        EditorSelectionState selection;
        // Heading levels cycle 0 through 6 and family names vary, so the labels change on every
        // step.
        selection.headingLevel = step % 7;
        selection.fontFamily = QString::number(step);
        editor.setSelection(selection);
    }
    QList<QAction *> after;
    for (const char *menu :
         {"headingMenu", "fontFamilyMenu", "fontSizeMenu", "codeBlockMenu", "tableMenu"})
        after += menuOf(toolbar.get(), menu)->actions();
    EXPECT_EQ(before, after);
}

TEST_F(EditorToolbarTest, LinkPromptSendsTheTextAsTyped)
{
    EditorSelectionState selection;
    // An existing href does not prefill the prompt; it still opens empty.
    selection.linkHref = "https://already.example";
    editor.setSelection(selection);
    buttonNamed(toolbar.get(), "링크 추가")->click();
    ToolbarPrompt *prompt = toolbar->activePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), "링크 추가");
    EXPECT_EQ(prompt->text(), "");
    EXPECT_FALSE(prompt->field()->placeholderText().isEmpty());

    // A cancelled draft sends nothing, but it comes back unchanged when the prompt reopens.
    prompt->setText(" javascript:alert(1) ");
    prompt->cancelButton()->click();
    EXPECT_TRUE(editor.commands.isEmpty());
    toolbar->openLinkPrompt();
    EXPECT_EQ(toolbar->activePrompt()->text(), " javascript:alert(1) ");

    // Whitespace is sent verbatim, not trimmed. After a confirm, the draft is cleared.
    toolbar->activePrompt()->setText("   ");
    toolbar->activePrompt()->confirmButton()->click();
    EXPECT_EQ(editor.commands, (QList<Command>{command("setLink", {{"href", "   "}})}));
    toolbar->openLinkPrompt();
    EXPECT_EQ(toolbar->activePrompt()->text(), "");

    editor.commands.clear();
    // Confirming an empty field sends nothing but still closes the prompt.
    toolbar->activePrompt()->confirmButton()->click();
    EXPECT_TRUE(editor.commands.isEmpty());
    EXPECT_EQ(toolbar->activePrompt(), nullptr);
}

TEST_F(EditorToolbarTest, CustomFontSizePromptSendsOnlySensibleSizes)
{
    QAction *custom = menuItem(menuOf(toolbar.get(), "fontSizeMenu"), "직접 입력…");
    EditorSelectionState selection;
    // The prompt is prefilled from the selection's size, with the unit dropped: "22pt" becomes
    // "22".
    selection.fontSize = "22pt";
    editor.setSelection(selection);
    custom->trigger();
    ToolbarPrompt *prompt = toolbar->activePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), "글자 크기 직접 입력");
    EXPECT_EQ(prompt->text(), "22");
    EXPECT_EQ(prompt->field()->placeholderText(), "예: 22");
    EXPECT_EQ(prompt->confirmButton()->text(), "적용");
    prompt->cancelButton()->click();
    EXPECT_TRUE(editor.commands.isEmpty());

    // With the size cleared from the selection, the prompt opens empty for each case.
    editor.setSelection({});
    // Surrounding spaces, a leading plus and leading zeros are accepted; "007" becomes "7pt". The
    // accepted range ends at 1000. Overflowing digits, units, decimals, zero, negatives and empty
    // text are all rejected.
    const std::pair<const char *, std::optional<const char *>> cases[] = {
        {" 18 ", "18pt"},       {"+18", "18pt"},        {"007", "7pt"},
        {"1000", "1000pt"},     {"1001", std::nullopt}, {"9223372036854775807", std::nullopt},
        {"18pt", std::nullopt}, {"18.5", std::nullopt}, {"0", std::nullopt},
        {"-3", std::nullopt},   {"", std::nullopt},
    };
    for (const auto &[typed, sent] : cases) {
        SCOPED_TRACE(typed);
        editor.commands.clear();
        custom->trigger();
        EXPECT_EQ(toolbar->activePrompt()->text(), "");
        toolbar->activePrompt()->setText(QString::fromUtf8(typed));
        toolbar->activePrompt()->confirmButton()->click();
        if (sent) {
            EXPECT_EQ(
                editor.commands,
                (QList<Command>{command("setFontSize", {{"size", QString::fromLatin1(*sent)}})}));
        } else {
            EXPECT_TRUE(editor.commands.isEmpty());
        }
        // The field's text is cleared after every confirm, whether or not a size was sent.
        EXPECT_EQ(toolbar->customFontSizeText(), "");
    }
}

TEST_F(EditorToolbarTest, ColourEntriesOfThePopoverSendTheirCommands)
{
    // Index 0 is the text colour button and index 1 the highlight button, following the order
    // findChildren returns them in.
    auto *textColor = toolbar->findChildren<ColorSplitButton *>()[0];
    textColor->chevronButton()->click();
    ASSERT_TRUE(textColor->isShowingPalette());
    // Swatch 7 of the palette is #2563EB.
    EXPECT_EQ(sentBy([&] { textColor->palettePopover()->swatches()[7]->click(); }),
              command("setTextColor", {{"color", "#2563EB"}}));
    // The palette is opened again before its clear button is used.
    textColor->chevronButton()->click();
    EXPECT_EQ(sentBy([&] { textColor->palettePopover()->clearButton()->click(); }),
              command("unsetTextColor"));
    auto *highlight = toolbar->findChildren<ColorSplitButton *>()[1];
    highlight->chevronButton()->click();
    EXPECT_EQ(sentBy([&] { highlight->palettePopover()->clearButton()->click(); }),
              command("unsetHighlight"));
}

TEST_F(EditorToolbarTest, ANarrowPaneScrollsTheRowSideways)
{
    // processEvents lets the layout settle after the resize, so the scroll range is up to date.
    toolbar->resize(300, toolbar->height());
    QApplication::processEvents();
    QScrollBar *bar = toolbar->horizontalScrollBar();
    // The row overflows at 300 pixels, yet the scroll bar stays hidden.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
    // One vertical notch down (a delta of -120) is sent to the viewport and must move the row
    // sideways.
    QWheelEvent wheel(QPointF(10, 10), toolbar->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(toolbar->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
    const auto *row = toolbar->widget()->layout();
    EXPECT_EQ(row->contentsMargins(), QMargins(12, 6, 12, 6));
}

} // namespace
} // namespace mossleaf
