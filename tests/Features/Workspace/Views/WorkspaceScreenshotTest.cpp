/*
 * Renders the tab strip and the split editor area into PNG files for a person to inspect. Each
 * picture is drawn in the default palette and in darkScreenshotPalette. The fixture gives each
 * test the notes database from ServiceDatabase and writes into a screenshots folder under the test
 * build directory. Plain labels stand in for the editor panes.
 */
#include "Features/Workspace/OpenTabsViewModel.h"
#include "Features/Workspace/Views/EditorTabBarView.h"
#include "Features/Workspace/Views/EditorTabView.h"
#include "Features/Workspace/Views/ResizableSplitView.h"
#include "PointerEvents.h"
#include "Screenshots.h"
#include "ServiceDatabase.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// Pictures of the strip and the split editor area for a person to look at, in the light and a
// dark palette, written into the build folder.
class WorkspaceScreenshotTest : public testing::Test, protected ServiceDatabase
{
protected:
    static QString folder()
    {
        // The folder is created on every call, so the first save works on a clean build tree.
        const QString path = QStringLiteral(QT_TESTCASE_BUILDDIR "/screenshots");
        QDir().mkpath(path);
        return path;
    }

    static void save(QWidget &widget, const QString &name)
    {
        // The grab is drawn from the widget's current state, so callers process pending events
        // before saving. A failed write is reported with its path but does not stop the other
        // pictures.
        const QString path = folder() + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    // Plain text keeps the label from reading its text as markup. Filling with the Base role sets
    // the panes off from the divider and the window background in both palettes.
    static QLabel *pane(const QString &text)
    {
        auto *label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        return label;
    }
};

TEST_F(WorkspaceScreenshotTest, StripsWithOneThreeAndTwelveTabs)
{
    // The titles cycle by number % 4, so twelve tabs repeat each title three times. The set
    // includes one title that looks like markup and one long enough to be cut short.
    const QStringList titles{
        QStringLiteral("회의록 2026-12-12"),
        QStringLiteral("장보기 목록"),
        QStringLiteral("<b>태그처럼</b> 보이는 제목"),
        QStringLiteral("아주 긴 제목이 붙은 메모는 "
                       "끝이 말줄임표로 잘립니다"),
    };
    for (const bool dark : {false, true}) {
        for (const int count : {1, 3, 12}) {
            OpenTabsViewModel tabs(notes);
            QWidget window;
            if (dark)
                window.setPalette(darkScreenshotPalette());
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto *strip = new EditorTabBarView(&tabs, [] {});
            layout->addWidget(strip);
            layout->addWidget(pane(QStringLiteral("편집 영역")), 1);
            window.resize(720, 120);
            window.show();
            QList<QUuid> ids;
            for (int number = 0; number < count; ++number) {
                ids.append(QUuid::createUuid());
                tabs.open(ids.last(), titles.at(number % titles.size()));
            }
            // Lets the strip take in the opened tabs before a tab is made active and hovered by
            // its id.
            QCoreApplication::processEvents();
            strip->setActiveNoteID(ids.first());
            // Hovering the second tab shows the hover look beside the active first tab. A strip
            // with a single tab has no second tab to hover.
            if (count > 1)
                enter(strip->tab(ids.at(1)));
            QCoreApplication::processEvents();
            save(window, QStringLiteral("tab-strip-%1-%2").arg(count).arg(dark ? "dark" : "light"));
        }
    }
}

TEST_F(WorkspaceScreenshotTest, SplitSideBySideAndStacked)
{
    for (const bool dark : {false, true}) {
        for (const Qt::Orientation axis : {Qt::Horizontal, Qt::Vertical}) {
            ResizableSplitView view(axis, 0.4, pane(QStringLiteral("첫 번째 창")),
                                    pane(QStringLiteral("두 번째 창")));
            if (dark)
                view.setPalette(darkScreenshotPalette());
            view.resize(640, 400);
            view.show();
            QCoreApplication::processEvents();
            save(view, QStringLiteral("split-%1-%2")
                           .arg(axis == Qt::Horizontal ? "horizontal" : "vertical")
                           .arg(dark ? "dark" : "light"));
        }
    }
}

} // namespace
} // namespace mossleaf
