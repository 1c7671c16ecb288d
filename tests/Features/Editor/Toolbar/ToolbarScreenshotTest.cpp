/*
 * Renders the toolbar and then each colour popover twice, once with the application's palette and
 * once with a dark palette, and saves PNGs into MOSSLEAF_SCREENSHOT_DIR. A RecordingToolbarEditor
 * supplies a fixed selection that decides which controls show as active and what the menus read.
 * Each pass builds its own window and editor, which are destroyed at the end of the pass.
 */
#include "Features/Editor/Toolbar/LastColorStore.h"
#include "Features/Editor/Toolbar/Views/ColorPalettePopover.h"
#include "Features/Editor/Toolbar/Views/ColorSplitButton.h"
#include "Features/Editor/Toolbar/Views/EditorToolbar.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"
#include "RecordingToolbarEditor.h"
#include "Screenshots.h"

#include <QApplication>
#include <QPalette>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// ASSERT inside a helper returns only from the helper, so the test goes on after a failed save.
void save(QWidget *widget, const QString &name)
{
    ASSERT_TRUE(saveScreenshot(widget, QStringLiteral(MOSSLEAF_SCREENSHOT_DIR), name))
        << name.toStdString();
}

// Pictures of the toolbar with active marks and of both colour popovers, light and dark, for a
// person to look at.
TEST(ToolbarScreenshotTest, WritesTheToolbarAndItsPopovers)
{
    // Kept so the application palette can be restored after both passes.
    const QPalette light = QApplication::palette();
    for (const auto &[palette, theme] :
         {std::pair{light, QStringLiteral("light")},
          std::pair{darkScreenshotPalette(), QStringLiteral("dark")}}) {
        QApplication::setPalette(palette);
        // Reset on every pass because the store is shared, so both themes show the same colours.
        LastColorStore::shared().setLastHex(ColorSplitKind::text, "#2563EB");
        LastColorStore::shared().setLastHex(ColorSplitKind::highlight, "#FFF59D");
        RecordingToolbarEditor editor;
        QWidget window;
        window.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *toolbar = new EditorToolbar(editor, &window);
        layout->addWidget(toolbar);
        window.resize(1180, toolbar->height());
        window.show();
        EditorSelectionState selection;
        selection.activeMarks = {"bold", "italic"};
        selection.activeBlockType = "taskList";
        selection.headingLevel = 2;
        // Values in px and rgb() form and a quoted family list, to show how the toolbar titles
        // inputs other than pt and hex.
        selection.fontSize = "20px";
        selection.fontFamily = "\"Noto Sans CJK KR\", sans-serif";
        selection.textColor = "rgb(37, 99, 235)";
        selection.highlightColor = "#FFF59D";
        editor.setSelection(selection);
        save(&window, QStringLiteral("toolbar-%1.png").arg(theme));

        const QList<ColorSplitButton *> controls = toolbar->findChildren<ColorSplitButton *>();
        for (ColorSplitButton *control : controls) {
            control->chevronButton()->click();
            // Checks that the chevron click opened the palette before capturing it. The popover is
            // hidden again so the next control's popover is captured alone.
            ASSERT_TRUE(control->isShowingPalette());
            save(control->palettePopover(),
                 QStringLiteral("toolbar-popover-%1-%2.png")
                     .arg(control->kind() == ColorSplitKind::text ? "text" : "highlight", theme));
            control->palettePopover()->hide();
        }
    }
    QApplication::setPalette(light);
}

} // namespace
} // namespace mossleaf
