/*
 * Drives RecentNotesWindow with real snapshot files written by WidgetSnapshotStore and a
 * RecordingOpener that collects every link the window opens. Each test writes notes, or none, then
 * builds and shows a window for one size family. It then inspects the view's links, which pair a
 * child widget with its URL, and the texts of its ElidedText children. The tests cover how many
 * notes each size shows, the absent and empty notices, clicking versus dragging, literal text,
 * line limits per size, ElidedText's own line breaking, and how the window chooses its family.
 */
#include "RecentNotesWidgetView.h"
#include "RecentNotesWindow.h"
#include "Services/WidgetDeepLink.h"
#include "Services/WidgetSnapshotStore.h"
#include "WidgetTestSupport.h"

#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The notice expected when no snapshot file exists, which differs from the empty-list notice
// below.
const QString absentNotice =
    QStringLiteral("Mossleaf를 한 번 실행하면 최근 메모가 여기에 표시됩니다");
const QString emptyNotice = QStringLiteral("메모가 없습니다");

class RecentNotesWidgetViewTest : public testing::Test
{
protected:
    // A shown window over the snapshot with these notes (absent: no file at all).
    std::unique_ptr<RecentNotesWindow>
    windowWith(const std::optional<QList<WidgetNoteSummary>> &notes, WidgetFamily family)
    {
        // Nothing is written for nullopt, so within one test any file left by an earlier call must
        // be removed before asking for the absent state.
        if (notes)
            WidgetSnapshotStore::write({Date::now(), *notes}, folder());
        // The last argument is the preview flag, left off here so that the file's notes are shown.
        auto window = std::make_unique<RecentNotesWindow>(
            folder(), std::make_unique<RecordingOpener>(opened), family, false);
        window->show();
        return window;
    }

    QString folder() const { return m_directory.filePath("MossleafWidget"); }

    static QPoint centreOf(const QWidget *widget, const QWidget *window)
    {
        return widget->mapTo(window, widget->rect().center());
    }

    static QList<WidgetNoteSummary> numberedNotes(int count)
    {
        QList<WidgetNoteSummary> notes;
        for (int number = 1; number <= count; ++number)
            notes.append(summary(QStringLiteral("메모 %1").arg(number)));
        return notes;
    }

    // Shared with every RecordingOpener, so one list outlives the windows and collects links
    // across all of them.
    std::shared_ptr<QList<QUrl>> opened = std::make_shared<QList<QUrl>>();

private:
    QTemporaryDir m_directory;
};

TEST_F(RecentNotesWidgetViewTest, EachSizeShowsItsNumberOfNotesInSnapshotOrder)
{
    const QList<WidgetNoteSummary> notes = numberedNotes(10);
    const struct
    {
        WidgetFamily family;
        qsizetype links;
    } cases[] = {
        {WidgetFamily::small, 0}, {WidgetFamily::medium, 3 + 1}, {WidgetFamily::large, 7 + 1}};
    for (const auto &[family, links] : cases) {
        SCOPED_TRACE(toString(family).toStdString());
        const auto window = windowWith(notes, family);
        const RecentNotesWidgetView *view = window->view();
        EXPECT_EQ(window->size(), windowSize(family));
        ASSERT_EQ(view->links().size(), links);
        // Only the note rows are compared, leaving out the final extra link, and the rows must
        // follow snapshot order.
        for (qsizetype row = 0; row + 1 < links; ++row)
            EXPECT_EQ(view->links().at(row).second, WidgetDeepLink::openNoteURL(notes.at(row).id));
        const QStringList texts = textsIn(*view);
        EXPECT_TRUE(texts.contains("메모 1"));
        // The note numbered noteLimit(family) must appear and the next one must not, so exactly
        // the first noteLimit notes are shown; for small, with no links, only the texts carry this
        // check.
        EXPECT_EQ(texts.contains(QStringLiteral("메모 %1").arg(noteLimit(family))), true);
        EXPECT_FALSE(texts.contains(QStringLiteral("메모 %1").arg(noteLimit(family) + 1)));
    }

    const auto twoNotes = windowWith(numberedNotes(2), WidgetFamily::large);
    EXPECT_EQ(twoNotes->view()->links().size(), 2 + 1);
}

TEST_F(RecentNotesWidgetViewTest, AbsentAndEmptyShowTheirNoticesInEverySize)
{
    for (const WidgetFamily family : allWidgetFamilies()) {
        SCOPED_TRACE(toString(family).toStdString());
        const auto absent = windowWith(std::nullopt, family);
        EXPECT_TRUE(textsIn(*absent->view()).contains(absentNotice));
        EXPECT_FALSE(absent->view()->widgetURL().has_value());
        const auto empty = windowWith(QList<WidgetNoteSummary>(), family);
        EXPECT_TRUE(textsIn(*empty->view()).contains(emptyNotice));
        EXPECT_FALSE(textsIn(*empty->view()).contains(absentNotice));
        // An empty list still leaves the extra link in medium and large, and small still has none.
        EXPECT_EQ(empty->view()->links().size(), family == WidgetFamily::small ? 0 : 1);
        // Removing the file lets the next family's absent window find no snapshot.
        QFile::remove(QDir(folder()).filePath(WidgetSnapshotStore::fileName()));
    }
}

TEST_F(RecentNotesWidgetViewTest, SmallOpensItsNoteWherePressedAndNothingWithoutNotes)
{
    const QList<WidgetNoteSummary> notes = numberedNotes(2);
    const auto small = windowWith(notes, WidgetFamily::small);
    // A point near the corner and one further inside both open the first note, so the small size
    // treats its whole area as that note's link.
    for (const QPoint point : {QPoint(5, 5), QPoint(150, 160)})
        QTest::mouseClick(small.get(), Qt::LeftButton, {}, point);
    EXPECT_EQ(*opened, (QList<QUrl>{WidgetDeepLink::openNoteURL(notes.first().id),
                                    WidgetDeepLink::openNoteURL(notes.first().id)}));
    // Past relative dates end with this word, so its absence shows that no date is drawn.
    EXPECT_FALSE(textsIn(*small->view()).join('|').contains(QStringLiteral("전")))
        << "the small size shows no date";

    opened->clear();
    QFile::remove(QDir(folder()).filePath(WidgetSnapshotStore::fileName()));
    const auto empty = windowWith(QList<WidgetNoteSummary>(), WidgetFamily::small);
    // With an empty list, clicking the small window opens nothing.
    QTest::mouseClick(empty.get(), Qt::LeftButton, {}, QPoint(80, 80));
    EXPECT_TRUE(opened->isEmpty());
}

TEST_F(RecentNotesWidgetViewTest, RowsAndThePencilOpenTheirLinksAndADragOpensNothing)
{
    const QList<WidgetNoteSummary> notes = numberedNotes(3);
    const auto window = windowWith(notes, WidgetFamily::medium);
    const auto &links = window->view()->links();
    ASSERT_EQ(links.size(), 4);
    // Clicks the second row and then the fourth link, the pencil; the first expected URL uses the
    // uppercase form of the second note's id, without braces.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(links.at(1).first, window.get()));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(links.at(3).first, window.get()));
    ASSERT_EQ(opened->size(), 2);
    EXPECT_EQ(opened->at(0).toString(),
              "mossleaf://note/" + notes.at(1).id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(opened->at(1).toString(), "mossleaf://new");

    const QPoint start = centreOf(links.at(0).first, window.get());
    const QPoint before = window->pos();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    // Moving further than the start-drag distance turns the press into a drag, which moves the
    // window instead of opening the row's link.
    QTest::mouseMove(window.get(), start + QPoint(QApplication::startDragDistance() + 20, 0));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {},
                        start + QPoint(QApplication::startDragDistance() + 20, 0));
    EXPECT_EQ(opened->size(), 2);
    EXPECT_NE(window->pos(), before);
}

TEST_F(RecentNotesWidgetViewTest, TitlesAndPreviewsAreShownLiterally)
{
    const QList<WidgetNoteSummary> notes = {
        summary("<b>굵게</b> & 제목", "", true),
        summary("", "   ", true),
        summary("보통", "line\nbreak"),
    };
    for (const WidgetFamily family : allWidgetFamilies()) {
        const auto window = windowWith(notes, family);
        const QStringList texts = textsIn(*window->view());
        // Favourites get a star prefix even when the title is empty, which leaves only the star
        // and a space.
        EXPECT_TRUE(texts.contains(QStringLiteral("★ <b>굵게</b> & 제목")));
        // The first note's empty preview is replaced by this placeholder text, while the second
        // note's whitespace-only preview is shown as it is.
        EXPECT_TRUE(texts.contains(QStringLiteral("추가 텍스트 없음")));
        if (family != WidgetFamily::small) {
            EXPECT_TRUE(texts.contains(QStringLiteral("★ ")));
            EXPECT_TRUE(texts.contains(QStringLiteral("   ")));
            EXPECT_TRUE(texts.contains(QStringLiteral("보통")));
        }
    }
    EXPECT_EQ(RecentNotesWidgetView::titleText(notes.at(2)), "보통");
    EXPECT_EQ(RecentNotesWidgetView::previewText(notes.at(1)), "   ");
}

TEST_F(RecentNotesWidgetViewTest, LineLimitsFollowTheLayoutAndSize)
{
    const QString longText = QStringLiteral("긴 미리 보기 텍스트 ").repeated(500);
    const QList<WidgetNoteSummary> notes = {summary(longText, longText, true)};
    const struct
    {
        WidgetFamily family;
        int titleLines;
        int previewLines;
    } cases[] = {
        {WidgetFamily::small, 2, 4}, {WidgetFamily::medium, 1, 1}, {WidgetFamily::large, 1, 2}};
    for (const auto &[family, titleLines, previewLines] : cases) {
        SCOPED_TRACE(toString(family).toStdString());
        const auto window = windowWith(notes, family);
        // Texts are matched by content, so other ElidedText children, such as dates, are skipped.
        for (const ElidedText *text : window->view()->findChildren<ElidedText *>()) {
            // The preview is far longer than any limit, so it must fill exactly its allowed lines
            // and end with an ellipsis; for the title only the limit, the star and the ellipsis
            // are checked.
            if (text->text() == longText) {
                EXPECT_EQ(text->maximumLines(), previewLines);
                EXPECT_EQ(text->shownLines().size(), previewLines);
                EXPECT_TRUE(text->shownLines().last().endsWith(QChar(0x2026)));
            } else if (text->text() == "★ " + longText) {
                EXPECT_EQ(text->maximumLines(), titleLines);
                EXPECT_TRUE(text->shownLines().first().startsWith("★ "));
                EXPECT_TRUE(text->shownLines().last().endsWith(QChar(0x2026)));
            }
        }
    }
}

TEST(ElidedText, WrapsBreaksAndElidesTheLastLine)
{
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    // The width of ten letters plus one pixel, so each line holds about ten Latin letters.
    const qreal width = metrics.horizontalAdvance("abcdefghij") + 1;
    EXPECT_EQ(ElidedText::elideToLines("a\nb\r\nc", font, width, 0), (QStringList{"a", "b", "c"}));
    // With a limit of 2, the second line gets an ellipsis because more text follows it, even
    // though "b" fits.
    EXPECT_EQ(ElidedText::elideToLines("a\nb\nc", font, width, 2), (QStringList{"a", "b…"}));
    EXPECT_EQ(ElidedText::elideToLines("short", font, width, 1), QStringList{"short"});
    const QStringList cut = ElidedText::elideToLines(QString(10000, 'x'), font, width, 2);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_TRUE(cut.at(1).endsWith(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(cut.at(1)), width);
    // A flag right after an emoji is never cut in half.
    const QString flags = QStringLiteral("😀🇰🇷").repeated(40);
    // With a single line, the cut must not fall between the two regional indicators of a flag;
    // chopped(1) strips the ellipsis before the check.
    for (const QString &line : ElidedText::elideToLines(flags, font, width, 1))
        EXPECT_FALSE(line.chopped(1).endsWith(QStringLiteral("😀🇰")));
}

TEST_F(RecentNotesWidgetViewTest, FamilyComesFromTheArgumentThenTheSettingsThenMedium)
{
    {
        // With no argument and no saved setting the family is medium; setFamily resizes the window
        // and is remembered for later windows that use this test's config folder.
        RecentNotesWindow window(folder(), std::make_unique<RecordingOpener>(opened), std::nullopt,
                                 false);
        EXPECT_EQ(window.family(), WidgetFamily::medium);
        window.setFamily(WidgetFamily::large);
        EXPECT_EQ(window.size(), windowSize(WidgetFamily::large));
    }
    RecentNotesWindow remembered(folder(), std::make_unique<RecordingOpener>(opened), std::nullopt,
                                 false);
    EXPECT_EQ(remembered.family(), WidgetFamily::large);
    RecentNotesWindow asked(folder(), std::make_unique<RecordingOpener>(opened),
                            WidgetFamily::small, false);
    EXPECT_EQ(asked.family(), WidgetFamily::small);
    EXPECT_EQ(RecentNotesWindow::kind(), "MossleafRecentNotes");
    EXPECT_EQ(asked.objectName(), "MossleafRecentNotes");
}

} // namespace
} // namespace mossleaf
