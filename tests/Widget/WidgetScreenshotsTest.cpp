/*
 * Saves PNG grabs of RecentNotesWindow into the build's screenshot folder for someone to review by
 * eye; the test asserts nothing about layout and checks only that each save succeeds. The snapshot
 * file changes between passes, from no file to an empty list to eight varied notes, and every pass
 * shoots every family.
 */
#include "RecentNotesWindow.h"
#include "Services/WidgetSnapshotStore.h"
#include "WidgetTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// A fixed dark palette that sets window, text and highlight colours, while the other roles keep
// their defaults.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x24, 0x26, 0x2b));
    palette.setColor(QPalette::WindowText, QColor(0xec, 0xee, 0xf1));
    palette.setColor(QPalette::Highlight, QColor(0x4c, 0x9a, 0xff));
    return palette;
}

// Pictures for a person to look at: every size with notes, both notices and the preview, in a
// light and a dark palette.
TEST(WidgetScreenshots, WritesEverySizeAndNotice)
{
    QTemporaryDir data;
    const QString folder = data.filePath("MossleafWidget");
    const Date now = Date::now();
    // The notes cover markup and a long title, a blank preview, right-to-left text, ages from
    // minutes to over a year, a note dated in the future, and an eighth note beyond what the large
    // size shows.
    const QList<WidgetNoteSummary> notes = {
        summary("주간 회의록",
                "다음 주 출시 일정과 담당자를 정리했습니다. 디자인 검토는 수요일에 합니다.", true,
                now.addingSeconds(-180)),
        summary("<b>HTML</b> 제목이 그대로 보입니다 & 잘립니다 — 아주 긴 제목은 한 줄에서 줄임표로 "
                "끝납니다",
                "", false, now.addingSeconds(-7200)),
        summary("여행 준비물", "   ", false, now.addingSeconds(-3 * 86400)),
        summary("읽을 책", "소설 두 권, 에세이 한 권", true, now.addingSeconds(-15 * 86400)),
        summary("مرحبا بالعالم", "نص من اليمين إلى اليسار", false, now.addingSeconds(-40 * 86400)),
        summary("장보기", "우유, 달걀, 사과", false, now.addingSeconds(-400 * 86400)),
        summary("미래의 메모", "시계가 어긋난 기기에서 온 메모", false, now.addingSeconds(300)),
        summary("여덟 번째", "큰 크기에도 보이지 않습니다", false, now.addingSeconds(-500 * 86400)),
    };
    const QDir out(QStringLiteral(MOSSLEAF_SCREENSHOT_DIR));
    const auto shoot = [&](const QString &name, WidgetFamily family, bool preview) {
        for (const bool dark : {false, true}) {
            RecentNotesWindow window(
                folder, std::make_unique<RecordingOpener>(std::make_shared<QList<QUrl>>()), family,
                preview);
            if (dark)
                window.setPalette(darkPalette());
            window.show();
            const QString file =
                out.filePath(QStringLiteral("widget-%1-%2%3.png")
                                 .arg(name, toString(family), dark ? "-dark" : ""));
            EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
        }
    };
    for (const WidgetFamily family : allWidgetFamilies())
        shoot("absent", family, false);
    // Written only after the absent pass, because that pass needs the folder to have no file.
    WidgetSnapshotStore::write({now, {}}, folder);
    for (const WidgetFamily family : allWidgetFamilies())
        shoot("empty", family, false);
    WidgetSnapshotStore::write({now, notes}, folder);
    for (const WidgetFamily family : allWidgetFamilies()) {
        shoot("notes", family, false);
        shoot("preview", family, true);
    }
}

} // namespace
} // namespace mossleaf
