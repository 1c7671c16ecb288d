/*
 * Drives an export sheet built from the core writers, fake renderers and a fake save prompt, and
 * checks both what the user sees and what reaches the export. Plain-text exports go to HeldWriter,
 * whose future stays unfinished until the test releases it, so the in-progress footer can be
 * observed. The fixture finds widgets by their visible text or type rather than by object name,
 * and reads state from the widgets and from the view's model. Tests cover the default sheet, which
 * option sections each format shows, options keeping their values while hidden, the footer during
 * and after an export, and a failed export.
 */
#include "Features/Export/Views/ExportView.h"
#include "DocumentBuilders.h"
#include "ExportFakes.h"
#include "ExternalTool.h"
#include "Features/Export/ExportViewModel.h"
#include "Features/Export/Views/ShareButton.h"
#include "QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// A writer whose export ends only when the test says so.
class HeldWriter : public ExportWriter
{
public:
    // Starts the shared promise and returns its future; every call hands out the future of this
    // one promise, which stays running until release is called.
    QFuture<ExportOutput> write(const ExportInput &) const override
    {
        promise->start();
        return promise->future();
    }
    // Completes the export with the given bytes as its only result; finish() is what lets watchers
    // of the future see it as done.
    void release(const QByteArray &bytes) const
    {
        promise->addResult(ExportOutput(bytes));
        promise->finish();
    }

    // Held through a shared pointer because write and release are const yet must change the
    // promise.
    std::shared_ptr<QPromise<ExportOutput>> promise = std::make_shared<QPromise<ExportOutput>>();
};

class ExportViewTest : public testing::Test
{
protected:
    ExportViewTest()
    {
        ExportUseCase::Writers writers = ExportUseCase::coreWriters();
        // Plain-text exports reach held, so a test can keep one running for as long as it needs.
        writers.insert(ExportFormat::plainText, held);
        note.title = QStringLiteral("노트");
        view = std::make_unique<ExportView>(
            ExportUseCase(fakeRenderers(log, QStringLiteral("<p>x</p>")), std::nullopt, writers),
            &prompt, nullptr, note, QStringLiteral("제목"),
            EditorDocument({paragraph(QStringLiteral("본문"))}));
        model = view->viewModel();
    }

    // The view is never shown, so isVisible would be false for every section; isVisibleTo(view)
    // reports whether a section would show once the view did. Titles come in findChildren order.
    QStringList visibleSections() const
    {
        QStringList titles;
        for (QGroupBox *section : view->findChildren<QGroupBox *>()) {
            if (section->isVisibleTo(view.get()))
                titles.append(section->title());
        }
        return titles;
    }

    // Returns the first child of that type whose text matches exactly, or nullptr; callers match
    // the Korean labels as users see them.
    template <typename Widget> Widget *find(const QString &text) const
    {
        for (Widget *widget : view->findChildren<Widget *>()) {
            if (widget->text() == text)
                return widget;
        }
        return nullptr;
    }

    // Relies on the format picker being the first combo box findChildren returns; the page-size
    // combo found later is a different one.
    QComboBox *formatPicker() const { return view->findChildren<QComboBox *>().first(); }

    void choose(ExportFormat format) const
    {
        // Selects by the format's display name, so the picker's entries must use displayName; an
        // unknown name gives index -1, which clears the selection.
        formatPicker()->setCurrentIndex(formatPicker()->findText(displayName(format)));
    }

    void screenshot(const char *name) const
    {
        // MOSSLEAF_SCREENSHOT_DIR must expand to a string literal, since it is joined to the next
        // literal at compile time; files come out as export-sheet-<name>.png.
        view->grab().save(QStringLiteral(MOSSLEAF_SCREENSHOT_DIR "/export-sheet-") +
                          QString::fromUtf8(name) + QStringLiteral(".png"));
    }

    QTemporaryDir directory;
    std::shared_ptr<RendererLog> log = std::make_shared<RendererLog>();
    std::shared_ptr<HeldWriter> held = std::make_shared<HeldWriter>();
    FakeSavePrompt prompt;
    Note note;
    // Declared after prompt, held and log, so it is destroyed before the objects it was given.
    std::unique_ptr<ExportView> view;
    ExportViewModel *model = nullptr;
};

TEST_F(ExportViewTest, ANewSheetShowsMarkdownAndItsSections)
{
    // The eight formats must appear in exactly this order, and Markdown, the default, shows only
    // the two base sections.
    EXPECT_EQ(view->size(), QSize(460, 520));
    EXPECT_EQ(formatPicker()->currentText(), "Markdown");
    QStringList names;
    for (int i = 0; i < formatPicker()->count(); ++i)
        names.append(formatPicker()->itemText(i));
    EXPECT_EQ(names, (QStringList{"Plain Text", "Markdown", "HTML", "RTF", "RTFD", "PDF",
                                  "Word 문서 (DOCX)", "Mossleaf JSON"}));
    EXPECT_EQ(visibleSections(), (QStringList{"형식", "포함 항목"}));
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("제목 포함"))->isChecked());
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("생성일·수정일 포함"))->isChecked());
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("코드 블록 줄 번호"))->isChecked());
    EXPECT_TRUE(view->findChildren<QLineEdit *>().first()->text().isEmpty());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("내보내기"))->isDefault());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("닫기"))->autoDefault());
    screenshot("idle");
}

TEST_F(ExportViewTest, SectionsFollowTheFormat)
{
    // Sections are listed in findChildren order; JSON shows only the format section, and DOCX adds
    // code and table but not page.
    const QStringList withPage{"형식", "포함 항목", "페이지", "코드"};
    const std::pair<ExportFormat, QStringList> rows[] = {
        {ExportFormat::plainText, {"형식", "포함 항목"}},
        {ExportFormat::markdown, {"형식", "포함 항목"}},
        {ExportFormat::html, withPage},
        {ExportFormat::rtf, withPage},
        {ExportFormat::rtfd, withPage},
        {ExportFormat::pdf, withPage},
        {ExportFormat::docx, {"형식", "포함 항목", "코드", "표"}},
        {ExportFormat::json, {"형식"}},
    };
    for (const auto &[format, sections] : rows) {
        choose(format);
        EXPECT_EQ(model->format(), format);
        EXPECT_EQ(visibleSections(), sections) << toString(format).toStdString();
    }
}

TEST_F(ExportViewTest, HiddenOptionsKeepTheirValuesAndReachTheExport)
{
    // Sets US Legal while PDF shows the page section, then passes through JSON, where the page and
    // include sections hide, to check that hidden widgets keep their values.
    choose(ExportFormat::pdf);
    QComboBox *pageSize = nullptr;
    for (QComboBox *combo : view->findChildren<QComboBox *>()) {
        if (combo->findText(QStringLiteral("US Legal")) >= 0)
            pageSize = combo;
    }
    ASSERT_TRUE(pageSize);
    pageSize->setCurrentIndex(pageSize->findText(QStringLiteral("US Legal")));
    find<QCheckBox>(QStringLiteral("생성일·수정일 포함"))->setChecked(true);
    choose(ExportFormat::json);
    choose(ExportFormat::html);
    EXPECT_EQ(pageSize->currentText(), "US Legal");
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("생성일·수정일 포함"))->isChecked());

    choose(ExportFormat::docx);
    // DOCX hides the page section, yet the legal size still stands in the options and must reach
    // the written file.
    EXPECT_EQ(model->options().pageSize, ExportPageSize::legal);
    const QString path = directory.filePath(QStringLiteral("법률 용지.docx"));
    prompt.path = path;
    find<QPushButton>(QStringLiteral("내보내기"))->click();
    // A real DOCX writer runs here, so the wait allows up to 20 seconds.
    ASSERT_TRUE(waitFor([&] { return model->lastExportedPath().has_value(); }, 20000));
    const ToolResult document = runTool(
        QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/document.xml")});
    // unzip -p prints the entry to standard output; Word measures page size in twentieths of a
    // point, so the 612 × 1008 pt US Legal sheet becomes 12240 × 20160.
    EXPECT_TRUE(document.output.contains("<w:pgSz w:w=\"12240\" w:h=\"20160\"/>"));
}

TEST_F(ExportViewTest, TheFooterFollowsTheExport)
{
    choose(ExportFormat::plainText);
    prompt.path = directory.filePath(QStringLiteral("내 노트 2.txt"));
    QPushButton *exportButton = find<QPushButton>(QStringLiteral("내보내기"));
    QLabel *exporting = find<QLabel>(QStringLiteral("내보내는 중…"));
    EXPECT_FALSE(exporting->isVisibleTo(view.get()));

    exportButton->click();
    // Held's promise has started once the export has reached the writer and is paused there.
    ASSERT_TRUE(waitFor([&] { return held->promise->future().isStarted(); }));
    EXPECT_TRUE(model->isExporting());
    EXPECT_TRUE(exporting->isVisibleTo(view.get()));
    EXPECT_FALSE(exportButton->isEnabled());
    // Close stays enabled while the export button is disabled during a running export.
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("닫기"))->isEnabled());
    screenshot("exporting");

    held->release("본문");
    ASSERT_TRUE(waitFor([&] { return !model->isExporting(); }, 20000));
    auto *footer = view->findChild<QStackedWidget *>();
    // Page 1 of the footer stack is the result page; the four actions are read from it in child
    // order.
    EXPECT_EQ(footer->currentIndex(), 1);
    EXPECT_TRUE(find<QLabel>(QStringLiteral("내 노트 2.txt 로 내보냈습니다.")));
    QStringList actions;
    for (QPushButton *button : footer->currentWidget()->findChildren<QPushButton *>())
        actions.append(button->text());
    EXPECT_EQ(actions,
              (QStringList{"파일 관리자에 표시", "기본 앱으로 열기", "공유\u2026", "이메일 첨부"}));
    auto *share = footer->currentWidget()->findChild<ShareButton *>();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->width(), 90);
    // The share button points at the path the prompt returned, as a file URL.
    EXPECT_EQ(share->url(), QUrl::fromLocalFile(*prompt.path));
    screenshot("done");
}

TEST_F(ExportViewTest, AFailureShowsItsMessageUntilTheNextAttempt)
{
    // This sheet's use case has no PDF writer.
    choose(ExportFormat::pdf);
    // The path only lets the prompt answer; the error comes from the missing PDF writer.
    prompt.path = directory.filePath(QStringLiteral("a.pdf"));
    find<QPushButton>(QStringLiteral("내보내기"))->click();
    const QString message = AppError::exportFailed(QStringLiteral("PDF")).message();
    ASSERT_TRUE(waitFor([&] { return model->errorMessage().has_value(); }, 20000));
    QLabel *errorLine = find<QLabel>(message);
    ASSERT_TRUE(errorLine);
    EXPECT_TRUE(errorLine->isVisibleTo(view.get()));
    // Plain-text format keeps the message from being interpreted as rich text.
    EXPECT_EQ(errorLine->textFormat(), Qt::PlainText);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("내보내기"))->isEnabled());
    screenshot("failed");

    // With the prompt's path cleared, a further click leaves the earlier message showing and the
    // footer on page 0.
    prompt.path.reset();
    find<QPushButton>(QStringLiteral("내보내기"))->click();
    EXPECT_TRUE(errorLine->isVisibleTo(view.get()));
    EXPECT_EQ(view->findChild<QStackedWidget *>()->currentIndex(), 0);
}

} // namespace
} // namespace mossleaf
