/*
 * Renders the find and replace bar under the conflict banner, and the version history sheet with
 * and without a diff, into PNG files for a person to judge. The pictures are made twice, once in a
 * light and once in a dark palette. Each pass builds fresh panes under the current palette, makes
 * two saved versions and a conflict, then grabs the widgets. The application palette is set back
 * to light at the end.
 */
#include "Features/Editor/Pane/Views/ConflictBanner.h"
#include "Features/Editor/Pane/Views/FindReplaceBar.h"
#include "Features/Editor/Pane/Views/RevisionDiffView.h"
#include "Features/Editor/Pane/Views/VersionHistorySheet.h"
#include "PaneTestSupport.h"
#include "Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

namespace mossleaf {
namespace {

// A failed ASSERT in this void helper returns only from the helper, so the test goes on to the
// next picture.
void save(QWidget *widget, const QString &name)
{
    ASSERT_TRUE(saveScreenshot(widget, QStringLiteral(MOSSLEAF_SCREENSHOT_DIR), name))
        << name.toStdString();
}

// Pictures of the find and replace bar under the conflict banner and of the version history
// with a diff, light and dark, for a person to judge.
class PaneSheetsScreenshotTest : public PaneTest
{
};

TEST_F(PaneSheetsScreenshotTest, FindBarWithConflictBannerAndHistoryWithADiff)
{
    // Keeps the starting palette as the light theme, so it can be restored after the loop.
    const QPalette light = QApplication::palette();
    for (const auto &[palette, theme] :
         {std::pair{light, QStringLiteral("light")},
          std::pair{darkScreenshotPalette(), QStringLiteral("dark")}}) {
        QApplication::setPalette(palette);
        const Note note = makeNote("회의록", "첫째 줄\n둘째 줄\n셋째 줄\n넷째 줄");
        auto pane = paneShowing(note);
        // Two saved versions give the history at least two revisions to diff. The second has a
        // changed line and a long line meant to wrap.
        await((*pane)->saveVersion());
        type(*pane, "첫째 줄\n바뀐 둘째 줄\n셋째 줄\n넷째 줄\n새로 쓴 다섯째 줄이 아주 길어서 "
                    "한 줄에 다 들어가지 않고 다음 줄로 넘어가는지 보려고 길게 씁니다");
        await((*pane)->saveVersion());

        // Another pane stores the note first, so this one shows the conflict banner.
        auto other = paneShowing(note);
        type(*other, "다른 패널의 내용");
        await((*other)->saveNow());
        type(*pane,
             "첫째 줄\n이 패널의 내용\n\n새로 쓴 줄이 아주 길어서 한 줄에 다 들어가지 않고 다음 "
             "줄로 넘어가는지 보려고 길게 씁니다. R&D <b>x</b> 그대로 보여야 합니다.");
        await((*pane)->saveNow());
        ASSERT_TRUE((*pane)->externalConflict());

        QWidget window;
        // The banner, the bar and a label standing in for the page are stacked with no margins or
        // spacing. The label takes the spare height.
        window.resize(640, 150);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new ConflictBanner(*pane->model));
        auto *bar = new FindReplaceBar(*pane->model);
        layout->addWidget(bar);
        auto *page = new QLabel(QStringLiteral("편집기 페이지"));
        page->setAlignment(Qt::AlignCenter);
        layout->addWidget(page, 1);
        (*pane)->toggleReplace();
        (*pane)->setFindCaseSensitive(true);
        (*pane)->setFindQuery("R&D <b>x</b>");
        (*pane)->setReplaceText("연구 개발");
        (*pane)->findNext();
        // Answering the search with no match puts the no-match label in the first picture.
        pane->page->searches.last().completion(false);
        window.show();
        // The short waits let layout and painting finish before the window is grabbed.
        QTest::qWait(50);
        save(&window, QStringLiteral("pane-find-replace-conflict-%1.png").arg(theme));

        (*pane)->replaceAll();
        QTest::qWait(20);
        save(&window, QStringLiteral("pane-find-replace-status-%1.png").arg(theme));

        // The shown host parents every history sheet in this pass.
        QWidget host;
        host.show();
        VersionHistorySheet sheet(*pane->model, &host);
        sheet.open();
        settle();
        ASSERT_GE(sheet.revisionList()->count(), 2);
        save(&sheet, QStringLiteral("pane-history-empty-detail-%1.png").arg(theme));
        // Selects the last listed revision and waits up to 20000 ms for its diff view to be ready
        // before grabbing.
        sheet.revisionList()->item(sheet.revisionList()->count() - 1)->setSelected(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.diffView() && sheet.diffView()->isReady(); },
                                    20000));
        QTest::qWait(50);
        save(&sheet, QStringLiteral("pane-history-diff-%1.png").arg(theme));

        // A pane on an empty new note gives a history sheet with no revisions.
        auto empty = paneShowing(makeNote("새 노트", ""));
        VersionHistorySheet emptySheet(*empty->model, &host);
        emptySheet.open();
        settle();
        save(&emptySheet, QStringLiteral("pane-history-none-%1.png").arg(theme));
    }
    // Restores the light palette so later tests do not inherit the dark one.
    QApplication::setPalette(light);
}

} // namespace
} // namespace mossleaf
