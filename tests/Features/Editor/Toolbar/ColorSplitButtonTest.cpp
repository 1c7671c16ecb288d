/*
 * Checks ColorSplitButton and the LastColorStore, application settings and shared ColorPanelBridge
 * colour panel it works with. The main button applies the last colour of its kind, and the chevron
 * opens a palette popover. make builds and shows a control that records each applied hex and
 * counts clears. A store can be handed in so a case starts from settings it has just written.
 * Cases write settings straight under each kind's storage key to set up stored or tampered last
 * colours, and reset them afterwards.
 */
#include "Features/Editor/Toolbar/Views/ColorSplitButton.h"
#include "Features/Editor/Toolbar/LastColorStore.h"
#include "Features/Editor/Toolbar/Views/ColorGlyphButton.h"
#include "Features/Editor/Toolbar/Views/ColorPalettePopover.h"
#include "Features/Editor/Toolbar/Views/ColorPanelBridge.h"
#include "Features/Editor/Toolbar/Views/ColorSwatchButton.h"
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"
#include "QtPrinters.h"
#include "RecordingToolbarEditor.h"
#include "ToolbarTestSupport.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>

#include <memory>

namespace mossleaf {
namespace {

// What a glyph is expected to show when the stored last colour is a string that reads as no
// colour.
const QColor yellow(255, 204, 0);

// Writes through QSettings directly under the kind's storage key; an empty QVariant resets it.
void storeSetting(ColorSplitKind kind, const QVariant &value)
{
    QSettings(QStringLiteral("Mossleaf"), QStringLiteral("Mossleaf"))
        .setValue(ColorSplitKindInfo::of(kind).storageKey, value);
}

// Applies a colour from the process's colour panel, as the user would.
void applyInPanel(const QString &hex)
{
    // Sets the shared panel's colour and clicks its apply button, which hands the colour to the
    // control that last opened the panel.
    ColorPanelBridge &bridge = ColorPanelBridge::shared();
    bridge.colorDialog()->setCurrentColor(QColor(hex));
    bridge.applyButton()->click();
}

// The names of the swatches that carry the current mark.
QStringList markedSwatches(const ColorSplitButton &button)
{
    QStringList names;
    for (const ColorSwatchButton *swatch : button.palettePopover()->swatches()) {
        if (swatch->isCurrent())
            names.append(swatch->namedColor().name);
    }
    return names;
}

class ColorSplitButtonTest : public testing::Test
{
protected:
    struct Control
    {
        std::unique_ptr<ColorSplitButton> button;
        QStringList applied;
        int clears = 0;
    };

    // Without a store argument, every control shares the fixture's store, so a choice in one is
    // seen by the others of its kind.
    std::unique_ptr<Control> make(ColorSplitKind kind, LastColorStore *colorStore = nullptr)
    {
        auto control = std::make_unique<Control>();
        Control *raw = control.get();
        control->button = std::make_unique<ColorSplitButton>(
            kind, [raw](const QString &hex) { raw->applied.append(hex); }, [raw] { ++raw->clears; },
            nullptr, colorStore ? colorStore : &store);
        control->button->show();
        return control;
    }

    LastColorStore store;
};

TEST_F(ColorSplitButtonTest, FirstUseShowsAndAppliesTheDefaultColours)
{
    auto text = make(ColorSplitKind::text);
    // With nothing stored, the text kind shows a #DC2626 letter over a fully transparent fill.
    EXPECT_EQ(text->button->mainButton()->glyphLetterColor(), QColor("#DC2626"));
    EXPECT_EQ(text->button->mainButton()->glyphFillColor().alpha(), 0);
    // Inside the glyph, away from the letter, the text kind shows the background.
    const QImage glyph = text->button->mainButton()->grab().toImage();
    const int middle = glyph.height() / 2;
    EXPECT_EQ(glyph.pixelColor(6, middle - 6), glyph.pixelColor(0, 0))
        << glyph.pixelColor(6, middle - 6).name().toStdString() << " "
        << glyph.pixelColor(0, 0).name().toStdString();
    // Clicking the main button applies the default colour once.
    text->button->mainButton()->click();
    EXPECT_EQ(text->applied, QStringList{"#DC2626"});
    EXPECT_EQ(plainToolTip(text->button->mainButton()),
              "글자색 — 선택한 글자의 색을 바꿉니다 (마지막에 쓴 색)");
    EXPECT_EQ(text->button->mainButton()->accessibleName(), "글자색 적용");
    EXPECT_EQ(text->button->chevronButton()->accessibleName(), "글자색 색 고르기");
    EXPECT_EQ(plainToolTip(text->button->chevronButton()), "글자색 색 고르기");

    auto highlight = make(ColorSplitKind::highlight);
    // The highlight kind draws a black letter on a #FFF59D fill, and applying it clears nothing.
    EXPECT_EQ(highlight->button->mainButton()->glyphLetterColor(), QColor(Qt::black));
    EXPECT_EQ(highlight->button->mainButton()->glyphFillColor(), QColor("#FFF59D"));
    highlight->button->mainButton()->click();
    EXPECT_EQ(highlight->applied, QStringList{"#FFF59D"});
    EXPECT_EQ(highlight->button->mainButton()->accessibleName(), "형광펜 적용");
    EXPECT_EQ(highlight->clears, 0);
}

TEST_F(ColorSplitButtonTest, PopoverHoldsThePaletteAndItsEntries)
{
    auto text = make(ColorSplitKind::text);
    text->button->chevronButton()->click();
    ASSERT_TRUE(text->button->isShowingPalette());
    ColorPalettePopover *popover = text->button->palettePopover();
    // Swatches 0 and 6 share an x and neighbours sit 34 apart, so the twelve swatches form rows of
    // six.
    EXPECT_EQ(popover->width(), 224);
    ASSERT_EQ(popover->swatches().size(), 12);
    EXPECT_EQ(popover->swatches()[7]->accessibleName(), "글자색 파랑");
    EXPECT_EQ(plainToolTip(popover->swatches()[7]), "파랑");
    EXPECT_EQ(popover->swatches()[6]->x() - popover->swatches()[0]->x(), 0);
    EXPECT_EQ(popover->swatches()[1]->x() - popover->swatches()[0]->x(), 34);
    EXPECT_EQ(popover->clearButton()->text(), "글자색 지우기");
    EXPECT_EQ(popover->customButton()->text(), "사용자 지정…");
    // The clear button sits to the left of the custom button.
    EXPECT_LT(popover->clearButton()->x(), popover->customButton()->x());

    auto highlight = make(ColorSplitKind::highlight);
    highlight->button->chevronButton()->click();
    EXPECT_EQ(highlight->button->palettePopover()->swatches().size(), 10);
    EXPECT_EQ(highlight->button->palettePopover()->clearButton()->text(), "형광펜 지우기");
}

// stored is written to settings before the control is made. css is the selection colour the page
// reports, or nullopt for none. marked lists the swatches expected to carry the mark, and
// checkColor is the mark's colour, white unless given.
struct MarkCase
{
    const char *label;
    ColorSplitKind kind;
    std::optional<QVariant> stored;
    std::optional<QString> css;
    QStringList marked;
    QColor checkColor = Qt::white;
};

TEST_F(ColorSplitButtonTest, TheCurrentMarkFollowsTheSelectionElseTheLastColour)
{
    // A selection colour that normalizes to a palette entry decides the mark; otherwise the stored
    // last colour does, or the default when nothing is stored. #DC2626FF is refused, so the stored
    // #2563EB is marked. A stored value outside the palette, tampered, empty or 10 KB long marks
    // nothing.
    const MarkCase cases[] = {
        {"selection rgb", ColorSplitKind::text, {}, "rgb(37, 99, 235)", {"파랑"}, Qt::white},
        {"highlight hex", ColorSplitKind::highlight, {}, "#FFF59D", {"노랑"}, Qt::black},
        {"no colour, default", ColorSplitKind::text, {}, {}, {"빨강"}},
        {"lower-case last", ColorSplitKind::text, QString("#dc2626"), {}, {"빨강"}},
        {"eight digits", ColorSplitKind::text, QString("#2563EB"), "#DC2626FF", {"파랑"}},
        {"last not in palette", ColorSplitKind::text, QString("#123456"), {}, {}},
        {"tampered last", ColorSplitKind::text, QString("#GG0000"), {}, {}},
        {"tampered, selection matches",
         ColorSplitKind::text,
         QString("#GG0000"),
         "#dc2626",
         {"빨강"}},
        {"empty last", ColorSplitKind::highlight, QString(""), {}, {}},
        {"10 KB last", ColorSplitKind::highlight, QString(10240, u'F'), {}, {}},
    };
    for (const MarkCase &markCase : cases) {
        SCOPED_TRACE(markCase.label);
        if (markCase.stored)
            storeSetting(markCase.kind, *markCase.stored);
        // Made after the setting is written, so the fixture's store plays no part in the case.
        LastColorStore fresh;
        auto control = make(markCase.kind, &fresh);
        control->button->setCurrentCSSColor(markCase.css);
        control->button->chevronButton()->click();
        EXPECT_EQ(markedSwatches(*control->button), markCase.marked);
        for (const ColorSwatchButton *swatch : control->button->palettePopover()->swatches()) {
            if (swatch->isCurrent())
                EXPECT_EQ(swatch->checkMarkColor(), markCase.checkColor);
        }
        // The mark moves with the selection while the popover is open.
        control->button->setCurrentCSSColor(QStringLiteral("#000000"));
        // Only the text kind is checked for black; setting the selection and opening the popover
        // never apply a colour.
        if (markCase.kind == ColorSplitKind::text)
            EXPECT_EQ(markedSwatches(*control->button), QStringList{"검정"});
        EXPECT_TRUE(control->applied.isEmpty());
        // Resets the setting, so the next case starts with nothing stored.
        storeSetting(markCase.kind, QVariant());
    }
}

TEST_F(ColorSplitButtonTest, TamperedSettingsShowYellowAndAreAppliedAsStored)
{
    // Any stored string, even an empty or 10 KB one, shows yellow and is applied exactly as
    // stored. A stored list is no string, so the text control shows #DC2626 and applies it.
    const QString long10k(10240, u'#');
    const std::pair<QVariant, QString> cases[] = {
        {QString(""), QString("")},
        {QString("#GG0000"), QString("#GG0000")},
        {long10k, long10k},
        {QVariant(QStringList{"#DC2626", "x"}), QString("#DC2626")},
    };
    for (const auto &[stored, applied] : cases) {
        storeSetting(ColorSplitKind::text, stored);
        storeSetting(ColorSplitKind::highlight, stored);
        LastColorStore fresh;
        auto text = make(ColorSplitKind::text, &fresh);
        auto highlight = make(ColorSplitKind::highlight, &fresh);
        const bool isColour = stored.typeId() != QMetaType::QString;
        EXPECT_EQ(text->button->mainButton()->glyphLetterColor(),
                  isColour ? QColor("#DC2626") : yellow);
        if (!isColour)
            EXPECT_EQ(highlight->button->mainButton()->glyphFillColor(), yellow);
        // grab paints the control with the odd value before the click.
        text->button->grab();
        text->button->mainButton()->click();
        EXPECT_EQ(text->applied, QStringList{applied});
    }
}

TEST_F(ColorSplitButtonTest, AChoiceRepaintsEveryControlOfTheKind)
{
    auto first = make(ColorSplitKind::highlight);
    auto second = make(ColorSplitKind::highlight);
    auto text = make(ColorSplitKind::text);
    int paints = 0;
    // Counts paint events on the watched widget and lets every event through.
    struct PaintCounter : QObject
    {
        int &count;
        explicit PaintCounter(int &count) : count(count) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } counter(paints);
    // Paints still pending from showing are handled before the filter goes on, so only repaints
    // after the choice are counted.
    QCoreApplication::processEvents();
    second->button->mainButton()->installEventFilter(&counter);

    first->button->chevronButton()->click();
    // Swatch 3 of the highlight palette is #BAE6FD. Choosing it applies it and closes the popover.
    // Through the shared store it repaints the second highlight control and is saved under the
    // highlight key, while the text control keeps its red.
    first->button->palettePopover()->swatches()[3]->click();
    EXPECT_EQ(first->applied, QStringList{"#BAE6FD"});
    EXPECT_FALSE(first->button->isShowingPalette());
    QCoreApplication::processEvents();
    EXPECT_GT(paints, 0);
    EXPECT_EQ(second->button->lastHex(), "#BAE6FD");
    EXPECT_EQ(second->button->mainButton()->glyphFillColor(), QColor("#BAE6FD"));
    EXPECT_EQ(text->button->lastHex(), "#DC2626");
    EXPECT_EQ(QSettings("Mossleaf", "Mossleaf").value("mossleaf.toolbar.lastHighlightColor"),
              "#BAE6FD");
}

TEST_F(ColorSplitButtonTest, ClearAndTheChevronLeaveTheLastColour)
{
    auto text = make(ColorSplitKind::text);
    text->button->chevronButton()->click();
    // Swatch 7 is #2563EB. Clearing after it counts one clear, closes the popover and keeps
    // #2563EB as the last colour.
    text->button->palettePopover()->swatches()[7]->click();
    text->button->chevronButton()->click();
    text->button->palettePopover()->clearButton()->click();
    EXPECT_EQ(text->clears, 1);
    EXPECT_FALSE(text->button->isShowingPalette());
    EXPECT_EQ(text->button->lastHex(), "#2563EB");
    EXPECT_EQ(text->button->mainButton()->glyphLetterColor(), QColor("#2563EB"));

    text->applied.clear();
    // The chevron toggles the popover, and neither opening nor closing applies or clears anything.
    text->button->chevronButton()->click();
    EXPECT_TRUE(text->button->isShowingPalette());
    text->button->chevronButton()->click();
    EXPECT_FALSE(text->button->isShowingPalette());
    EXPECT_TRUE(text->applied.isEmpty());
    EXPECT_EQ(text->clears, 1);
}

TEST_F(ColorSplitButtonTest, PanelColoursGoToTheControlThatOpenedItLast)
{
    auto text = make(ColorSplitKind::text);
    auto highlight = make(ColorSplitKind::highlight);
    // Set through the fixture store, so the panel opens on this colour.
    store.setLastHex(ColorSplitKind::text, "#0D9488");
    text->button->chevronButton()->click();
    // The custom button closes the popover and shows the shared panel without taking focus, set to
    // the last colour and with no alpha channel.
    text->button->palettePopover()->customButton()->click();
    EXPECT_FALSE(text->button->isShowingPalette());
    ColorPanelBridge &bridge = ColorPanelBridge::shared();
    ASSERT_TRUE(bridge.panel()->isVisible());
    EXPECT_TRUE(bridge.panel()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(bridge.colorDialog()->currentColor(), QColor("#0D9488"));
    EXPECT_FALSE(bridge.colorDialog()->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(bridge.applyButton()->text(), "적용");

    // Each apply goes to the text control upper-cased and becomes its last colour, while the panel
    // stays open. #ABCDEF is in no swatch, so reopening marks nothing.
    applyInPanel("#123456");
    applyInPanel("#abcdef");
    EXPECT_EQ(text->applied, (QStringList{"#123456", "#ABCDEF"}));
    EXPECT_EQ(text->button->lastHex(), "#ABCDEF");
    EXPECT_TRUE(bridge.panel()->isVisible());
    text->button->chevronButton()->click();
    EXPECT_EQ(markedSwatches(*text->button), QStringList{});
    text->button->chevronButton()->click();

    // A last colour that is no colour leaves the panel showing what it had.
    storeSetting(ColorSplitKind::highlight, QString("#GG0000"));
    LastColorStore tampered;
    // Built with its own store after the tampered highlight setting is written.
    auto odd = make(ColorSplitKind::highlight, &tampered);
    odd->button->chevronButton()->click();
    odd->button->palettePopover()->customButton()->click();
    EXPECT_EQ(bridge.colorDialog()->currentColor(), QColor("#ABCDEF"));

    // Opening from the highlight control makes it the panel's target. The next apply reaches only
    // it and becomes the highlight colour in the fixture store, and the odd control gets nothing
    // though it opened the panel before.
    highlight->button->chevronButton()->click();
    highlight->button->palettePopover()->customButton()->click();
    applyInPanel("#FECACA");
    EXPECT_EQ(highlight->applied, QStringList{"#FECACA"});
    EXPECT_EQ(store.lastHex(ColorSplitKind::highlight), "#FECACA");
    EXPECT_EQ(text->applied.size(), 2);
    EXPECT_TRUE(odd->applied.isEmpty());
}

TEST_F(ColorSplitButtonTest, PanelColoursReachNoControlThatIsGoneOrHidden)
{
    auto text = make(ColorSplitKind::text);
    text->button->chevronButton()->click();
    text->button->palettePopover()->customButton()->click();
    // A hidden control receives nothing and the store keeps the default; shown again, it receives
    // the next colour.
    text->button->hide();
    applyInPanel("#123456");
    EXPECT_TRUE(text->applied.isEmpty());
    EXPECT_EQ(store.lastHex(ColorSplitKind::text), "#DC2626");
    text->button->show();
    applyInPanel("#123456");
    EXPECT_EQ(text->applied, QStringList{"#123456"});
    // After the control is destroyed, an apply leaves the store's text colour as it was.
    text->button.reset();
    applyInPanel("#654321");
    EXPECT_EQ(store.lastHex(ColorSplitKind::text), "#123456");
}

// A label and what is done to the toolbar after it opened the panel.
struct ToolbarFate
{
    const char *label;
    std::function<void(std::unique_ptr<EditorToolbar> &)> apply;
};

TEST(ColorPanelToolbarTest, APanelColourAfterTheToolbarIsGoneOrHiddenEditsNothing)
{
    // The toolbar is destroyed, hidden, or its window is closed.
    const ToolbarFate fates[] = {
        {"pane closed", [](std::unique_ptr<EditorToolbar> &toolbar) { toolbar.reset(); }},
        {"pane in preview", [](std::unique_ptr<EditorToolbar> &toolbar) { toolbar->hide(); }},
        {"window closed",
         [](std::unique_ptr<EditorToolbar> &toolbar) { toolbar->window()->close(); }},
    };
    for (const ToolbarFate &fate : fates) {
        SCOPED_TRACE(fate.label);
        // The shared store's text colour before the case; no fate may change it.
        const QString before = LastColorStore::shared().lastHex(ColorSplitKind::text);
        RecordingToolbarEditor editor;
        QWidget window;
        auto toolbar = std::make_unique<EditorToolbar>(editor, &window, QStringList());
        window.show();
        // The first ColorSplitButton under the toolbar, used here as its text colour control.
        auto *textColor = toolbar->findChildren<ColorSplitButton *>()[0];
        textColor->chevronButton()->click();
        textColor->palettePopover()->customButton()->click();
        fate.apply(toolbar);
        applyInPanel("#336699");
        // No command reaches the editor, and the shared store keeps its text colour.
        EXPECT_TRUE(editor.commands.isEmpty());
        EXPECT_EQ(LastColorStore::shared().lastHex(ColorSplitKind::text), before);
        // Ends each case; when the fate already reset the pointer this does nothing.
        toolbar.reset();
    }
}

} // namespace
} // namespace mossleaf
