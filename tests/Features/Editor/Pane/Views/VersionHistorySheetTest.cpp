/*
 * Tests the version history sheet and the diff view that it shows. The sheet is built over a
 * pane's model from PaneTest, opened over a plain window, and settled before checks. Each list row
 * carries an accessible text made of the reason label and the date. Selecting a row creates a
 * RevisionDiffView that compares that revision with the pane's current text. The diff is computed
 * asynchronously, so tests wait for isReady before reading lines. Restoring goes through the pane,
 * and the sheet closes once the restore is done.
 */
#include "Features/Editor/Pane/Views/VersionHistorySheet.h"
#include "Features/Editor/Pane/Views/RevisionDiffView.h"
#include "PaneTestSupport.h"
#include "QtPrinters.h"
#include "Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

namespace mossleaf {
namespace {

using Kind = TextDiff::Line::Kind;

// Fails at once for a null view. Otherwise it polls isReady for up to 20 seconds while events run,
// so an asynchronous diff can finish.
bool waitUntilReady(RevisionDiffView *view)
{
    return view && QTest::qWaitFor([view] { return view->isReady(); }, 20000);
}

// The sheet over a real pane and database with the recording page, opened as the pane opens it.
class VersionHistorySheetTest : public PaneTest
{
protected:
    // Shows the parent window before opening, then settles pending work so that the tests inspect
    // the sheet after opening has completed.
    std::unique_ptr<VersionHistorySheet> openSheet(Pane &shown)
    {
        auto sheet = std::make_unique<VersionHistorySheet>(*shown.model, &window);
        window.show();
        sheet->open();
        settle();
        return sheet;
    }

    // Reads each row's accessible text in list order.
    QStringList rowTexts(const VersionHistorySheet &sheet)
    {
        QStringList texts;
        for (int row = 0; row < sheet.revisionList()->count(); ++row)
            texts.append(sheet.revisionList()->item(row)->data(Qt::AccessibleTextRole).toString());
        return texts;
    }

    QWidget window;
};

TEST_F(VersionHistorySheetTest, NoteWithoutRevisionsShowsBothPlaceholders)
{
    auto pane = paneShowing(makeNote("빈", "본문"));
    auto sheet = openSheet(*pane);
    EXPECT_TRUE(sheet->emptyListPlaceholder()->isVisible());
    EXPECT_FALSE(sheet->revisionList()->isVisible());
    EXPECT_TRUE(sheet->detailPlaceholder()->isVisible());
    EXPECT_FALSE(sheet->restoreButton()->isVisible());
    // No diff view exists until a row is selected.
    EXPECT_EQ(sheet->diffView(), nullptr);
    const auto labels = [](QWidget *widget) {
        QStringList texts;
        for (const QLabel *label : widget->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    };
    EXPECT_TRUE(labels(sheet->emptyListPlaceholder()).contains("저장된 버전이 없습니다"));
    EXPECT_TRUE(labels(sheet->detailPlaceholder()).contains("왼쪽에서 버전을 선택하세요"));
    EXPECT_TRUE(labels(sheet.get()).contains("버전 기록"));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_GE(sheet->minimumSize().width(), 720);
    EXPECT_GE(sheet->minimumSize().height(), 460);
    // The minimum size still holds when a smaller size is asked for.
    sheet->resize(100, 100);
    EXPECT_GE(sheet->width(), 720);
    EXPECT_GE(sheet->height(), 460);
}

TEST_F(VersionHistorySheetTest, ListsEveryReasonNewestFirstWithNothingSelected)
{
    const Note note = makeNote("노트", "본문");
    const QList<NoteRevisionReason> reasons = allNoteRevisionReasons();
    // Creates one snapshot for each reason, so every label must appear once.
    for (const NoteRevisionReason reason : reasons)
        revisions.createSnapshot(note, reason);
    auto pane = paneShowing(note);
    ASSERT_TRUE((*pane)->revisions().isEmpty()) << "the sheet lists them itself";
    auto sheet = openSheet(*pane);

    // Labels are indexed by the reason's integer value below, so their order follows the enum.
    const char *const labels[] = {"자동 저장 버전",    "수동 저장 버전",  "큰 변경 전 버전",
                                  "복원 전 자동 보관", "AI 적용 전 버전", "동기화 전 버전",
                                  "충돌 해결 전 버전"};
    ASSERT_EQ(sheet->revisionList()->count(), int(reasons.size()));
    // Taken from the pane after the sheet loaded the revisions; row i of the sheet is checked
    // against entry i.
    const QList<NoteRevision> listed = (*pane)->revisions();
    for (int row = 0; row < listed.size(); ++row) {
        const QString label = QString::fromUtf8(labels[int(listed[row].reason)]);
        EXPECT_EQ(VersionHistorySheet::reasonLabel(listed[row].reason), label);
        const QString date =
            VersionHistorySheet::dateText(listed[row].createdAt.toDateTime(), sheet->locale());
        // The accessible text joins the label and the date with a comma and a space.
        EXPECT_EQ(rowTexts(*sheet)[row], label + ", " + date);
        QStringList shown;
        for (const QLabel *text : sheet->revisionList()
                                      ->itemWidget(sheet->revisionList()->item(row))
                                      ->findChildren<QLabel *>())
            shown.append(text->text());
        EXPECT_EQ(shown, QStringList({label, date})) << "the row shows exactly two texts";
    }
    // Opening selects nothing, so the detail side stays on its placeholder.
    EXPECT_TRUE(sheet->revisionList()->selectedItems().isEmpty());
    EXPECT_TRUE(sheet->detailPlaceholder()->isVisible());
    EXPECT_FALSE(sheet->restoreButton()->isVisible());
}

TEST_F(VersionHistorySheetTest, RowsFollowANewAppearance)
{
    const Note note = makeNote("노트", "본문");
    revisions.createSnapshot(note, NoteRevisionReason::manualSnapshot);
    auto pane = paneShowing(note);
    auto sheet = openSheet(*pane);
    ASSERT_EQ(sheet->revisionList()->count(), 1);
    const auto dateColor = [&] {
        QWidget *row = sheet->revisionList()->itemWidget(sheet->revisionList()->item(0));
        // The date is the last QLabel in the row. Its colour must be the PlaceholderText colour of
        // whichever palette is current.
        return row->findChildren<QLabel *>().last()->palette().color(QPalette::WindowText);
    };
    const QPalette light = QApplication::palette();
    QApplication::setPalette(darkScreenshotPalette());
    // Processing events lets the palette change reach the rows before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(dateColor(), darkScreenshotPalette().color(QPalette::PlaceholderText));
    // Switching back checks the reverse change and leaves the application palette as the test
    // found it.
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    EXPECT_EQ(dateColor(), light.color(QPalette::PlaceholderText));
}

TEST_F(VersionHistorySheetTest, DateShowsDateAndTimeWithSecondsInThePinnedLocale)
{
    const QDateTime local(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
    struct Case
    {
        QLocale locale;
        const char *expected;
    };
    // The expected texts differ by locale in field order, separators, and 12- or 24-hour clock,
    // and each keeps the seconds.
    const Case cases[] = {
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "2026. 3. 5. 오후 2:07:09"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/5/2026 2:07:09 PM"},
        {QLocale(QLocale::German, QLocale::Germany), "05.03.2026 14:07:09"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionHistorySheet::dateText(local, c.locale), QString::fromUtf8(c.expected))
            << c.locale.name().toStdString();
    // A stored time is shown in the local zone.
    EXPECT_EQ(VersionHistorySheet::dateText(local.toUTC(), cases[0].locale),
              QString::fromUtf8(cases[0].expected));
}

TEST_F(VersionHistorySheetTest, SelectingARevisionDiffsItAgainstThePanesText)
{
    const Note note = makeNote("노트", "a\nb\nc");
    auto pane = paneShowing(note);
    // Two versions are saved: the original lines, and then the same lines with the middle one
    // changed.
    await((*pane)->saveVersion());
    type(*pane, "a\nx\nc");
    await((*pane)->saveVersion());
    auto sheet = openSheet(*pane);
    ASSERT_EQ(sheet->revisionList()->count(), 2);

    // The newest equals the pane's text: nothing tinted.
    sheet->revisionList()->item(0)->setSelected(true);
    ASSERT_TRUE(waitUntilReady(sheet->diffView()));
    EXPECT_TRUE(sheet->restoreButton()->isVisible());
    EXPECT_EQ(sheet->restoreButton()->text(), "이 버전으로 복원");
    for (const TextDiff::Line &line : sheet->diffView()->lines())
        EXPECT_EQ(line.kind, Kind::Unchanged);

    // The older revision differs in the middle line. Its diff lists the removed line before the
    // added one, with the unchanged lines around them.
    sheet->revisionList()->item(1)->setSelected(true);
    ASSERT_TRUE(waitUntilReady(sheet->diffView()));
    QList<std::pair<QString, Kind>> shown;
    for (const TextDiff::Line &line : sheet->diffView()->lines())
        shown.append({line.text, line.kind});
    EXPECT_EQ(shown, (QList<std::pair<QString, Kind>>{
                         {"a", Kind::Unchanged},
                         {"b", Kind::Removed},
                         {"x", Kind::Added},
                         {"c", Kind::Unchanged},
                     }));
    // The document shows the line texts without prefixes, one block per diff line.
    EXPECT_EQ(sheet->diffView()->toPlainText(), "a\nb\nx\nc");

    // A change of the pane keeps the diff of the selected revision as computed.
    RevisionDiffView *const computed = sheet->diffView();
    type(*pane, "a\nx\nc\nd");
    // The same view object remains, so the diff is not recomputed for the new text.
    EXPECT_EQ(sheet->diffView(), computed);

    // A selection whose revision leaves the list falls back to the placeholder.
    notes.deletePermanently(note.id);
    // Deleting the note removes its revisions, and reloading them through the pane empties the
    // sheet's list.
    await((*pane)->loadRevisions());
    EXPECT_EQ(sheet->revisionList()->count(), 0);
    EXPECT_TRUE(sheet->detailPlaceholder()->isVisible());
    EXPECT_FALSE(sheet->restoreButton()->isVisible());
}

TEST_F(VersionHistorySheetTest, RestoreClosesTheSheetOnceDoneAlsoWhenItFailed)
{
    // Runs the same flow twice: once where the restore succeeds, and once where the note is
    // deleted first so that the restore fails.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing" : "succeeding");
        const Note note = makeNote("노트", "처음");
        auto pane = paneShowing(note);
        await((*pane)->saveVersion());
        type(*pane, "나중");
        // The stored note now holds the later text, so the restore has something to change.
        await((*pane)->saveNow());
        auto sheet = openSheet(*pane);
        sheet->revisionList()->item(0)->setSelected(true);
        ASSERT_TRUE(waitUntilReady(sheet->diffView()));
        if (fails)
            notes.deletePermanently(note.id);

        // What the restore had done when the sheet closed.
        std::optional<bool> restoredWhenClosed;
        QObject::connect(sheet.get(), &QDialog::finished, [&] {
            // Set inside the finished handler, which runs as the sheet closes, so it records the
            // pane's state at that moment and not after later events.
            restoredWhenClosed =
                fails ? (*pane)->errorMessage().has_value() : (*pane)->note()->plainText == "처음";
        });
        sheet->restoreButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }, 10000));
        EXPECT_EQ(restoredWhenClosed, true) << "closed before the restore had finished";
        settle();
        if (fails) {
            EXPECT_TRUE((*pane)->errorMessage().has_value());
            // On failure, the pane keeps the later text and reports an error.
            EXPECT_EQ((*pane)->lastPlainText(), "나중");
        } else {
            EXPECT_EQ(stored(note.id).plainText, "처음");
            EXPECT_EQ((*pane)->note()->plainText, "처음");
            // A successful restore stores a beforeRestore snapshot, which is then the first reason
            // listed.
            EXPECT_EQ(reasons(note.id).first(), NoteRevisionReason::beforeRestore);
        }
    }
}

TEST_F(VersionHistorySheetTest, DiagramHistoryDiffsTheDrawings)
{
    Note diagram = notes.createDiagramNote(std::nullopt);
    // Each element sits on its own line, so the line diff can isolate the changed element.
    diagram =
        NoteUseCase::updatedNote(diagram, "d", QByteArray("<svg>\n<rect/>\n</svg>"), QString());
    notes.save(diagram);
    auto pane = paneShowing(diagram);
    await((*pane)->saveVersion());
    (*pane)->updateSVGText("<svg>\n<circle/>\n</svg>");
    auto sheet = openSheet(*pane);
    sheet->revisionList()->item(0)->setSelected(true);
    ASSERT_TRUE(waitUntilReady(sheet->diffView()));
    QStringList shown;
    for (const TextDiff::Line &line : sheet->diffView()->lines())
        shown.append(RevisionDiffView::prefix(line.kind) + line.text);
    EXPECT_EQ(shown, QStringList({" <svg>", "-<rect/>", "+<circle/>", " </svg>"}));

    sheet->restoreButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }, 10000));
    EXPECT_EQ((*pane)->svgText(), "<svg>\n<rect/>\n</svg>");
}

TEST(RevisionDiffViewTest, ShowsPrefixesTintsAndEmptyLinesAsASpace)
{
    struct Case
    {
        QString oldText;
        QString newText;
        QString shownText;
        QList<Kind> kinds;
    };
    // Empty lines show as one space. The carriage return of a CRLF line shows as a visible symbol,
    // so that line differs from its LF form. A paragraph separator stays inside its block, whose
    // text reads it as a line separator. Markup characters appear literally.
    const Case cases[] = {
        {"", "", " ", {Kind::Unchanged}},
        {"", "one", " \none", {Kind::Removed, Kind::Added}},
        {"a\nb", "a\nb\n", "a\nb\n ", {Kind::Unchanged, Kind::Unchanged, Kind::Added}},
        {"a\r\nb", "a\nb", "a\u240D\na\nb", {Kind::Removed, Kind::Added, Kind::Unchanged}},
        {"x\u2029y", "x\u2029y", "x\u2028y", {Kind::Unchanged}},
        {"R&D <b>x</b>", "R&D <b>x</b>", "R&D <b>x</b>", {Kind::Unchanged}},
    };
    for (const Case &c : cases) {
        RevisionDiffView view(c.oldText, c.newText);
        ASSERT_TRUE(waitUntilReady(&view));
        QList<Kind> kinds;
        for (const TextDiff::Line &line : view.lines())
            kinds.append(line.kind);
        EXPECT_EQ(kinds, c.kinds) << c.newText.toStdString();
        // The document has exactly one block for each diff line.
        EXPECT_EQ(view.document()->blockCount(), c.kinds.size());
        QStringList rows;
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
            rows.append(block.text());
        EXPECT_EQ(rows.join('\n'), c.shownText);
        EXPECT_TRUE(view.isReadOnly());
    }
    EXPECT_EQ(RevisionDiffView::prefix(Kind::Unchanged), " ");
    EXPECT_EQ(RevisionDiffView::prefix(Kind::Added), "+");
    EXPECT_EQ(RevisionDiffView::prefix(Kind::Removed), "-");
    EXPECT_FALSE(RevisionDiffView::tint(Kind::Unchanged));
    // Added lines get a tint with 15% alpha, removed lines a tint with full red, and unchanged
    // lines no tint.
    EXPECT_NEAR(RevisionDiffView::tint(Kind::Added)->alphaF(), 0.15, 0.001);
    EXPECT_EQ(RevisionDiffView::tint(Kind::Removed)->red(), 255);
}

TEST(RevisionDiffViewTest, FiftyThousandLinesOpenWithoutLayingThemAllOut)
{
    QStringList oldLines;
    // With one of fifty thousand lines changed, the diff has 50,001 lines: the old line is removed
    // and the new one added.
    for (int line = 0; line < 50'000; ++line)
        oldLines.append(QStringLiteral("줄 %1").arg(line));
    QStringList newLines = oldLines;
    newLines[25'000] = QStringLiteral("바뀐 줄");
    QWidget window;
    // The view is parented to a sized, shown window, so it paints as it would on screen.
    auto *view = new RevisionDiffView(oldLines.join('\n'), newLines.join('\n'), &window);
    window.resize(600, 400);
    view->resize(600, 400);
    window.show();
    ASSERT_TRUE(waitUntilReady(view));
    EXPECT_EQ(view->lines().size(), 50'001);
    EXPECT_EQ(view->document()->blockCount(), 50'001);
    // The short wait lets the first paint happen before layout is inspected.
    QTest::qWait(50);
    EXPECT_FALSE(view->document()->findBlockByNumber(40'000).layout()->lineCount() > 0)
        << "lines far off screen are laid out only when shown";
}

// A sheet that moves to another revision, or closes, while a diff is still computed.
TEST(RevisionDiffViewTest, ViewGoneBeforeItsDiffIsReadyLeavesNothingBehind)
{
    const QString text = QStringLiteral("줄\n").repeated(20'000);
    // Each of the eight views is deleted right after construction, while its diff of twenty
    // thousand lines may still be running.
    for (int view = 0; view < 8; ++view) {
        auto *gone = new RevisionDiffView(text, text + QStringLiteral("끝"));
        delete gone;
    }
    RevisionDiffView kept(text, text);
    ASSERT_TRUE(waitUntilReady(&kept));
    const QPointer<QTextDocument> made = kept.document();
    // The wait gives any late work time to arrive. The document must still exist afterwards and
    // still be owned by the kept view.
    QTest::qWait(200);
    EXPECT_TRUE(made);
    EXPECT_EQ(made->parent(), &kept);
}

} // namespace
} // namespace mossleaf
