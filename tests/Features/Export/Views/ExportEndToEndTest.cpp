/*
 * Drives the export view end to end with the default use case, writing every format into a
 * temporary folder and checking each file with a reader for its kind. Only the save prompt and the
 * follow-up actions are fakes: the prompt returns a path in the folder and `RecordingFollowUps`
 * logs each action with its path. `exportAs` sets the path and format, runs the export and waits
 * for it to end. The result-row test then clicks the row's buttons to check they act on the latest
 * export.
 */
#include "DocumentBuilders.h"
#include "ExportFakes.h"
#include "Features/Export/ExportFollowUps.h"
#include "Features/Export/ExportViewModel.h"
#include "Features/Export/Views/ExportPageSchemeHandler.h"
#include "Features/Export/Views/ExportView.h"
#include "Features/Export/Views/ShareButton.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// The scheme must be known before the test main makes the QApplication.
const bool schemeRegistered = [] {
    // The `schemeRegistered` initializer runs during static initialization, which comes before
    // `main`.
    ExportPageSchemeHandler::registerScheme();
    return true;
}();

// Records which follow-up was asked for which path.
class RecordingFollowUps : public ExportFollowUps
{
public:
    void reveal(const QString &path) override { calls.append({QStringLiteral("reveal"), path}); }
    void open(const QString &path) override { calls.append({QStringLiteral("open"), path}); }
    void email(const QString &path) override { calls.append({QStringLiteral("email"), path}); }

    // Calls are kept in order, so a test can compare the whole sequence.
    QList<std::pair<QString, QString>> calls;
};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString koreanLine = QStringLiteral("다음 주 월요일에 새 버전을 출시합니다");

// The running program's sheet: the real editor page renders the body, the real engine prints.
class ExportEndToEndTest : public testing::Test
{
protected:
    ExportEndToEndTest()
    {
        note.title = QStringLiteral("회의록");
        view = std::make_unique<ExportView>(ExportView::defaultUseCase(), &prompt, &followUps, note,
                                            QStringLiteral("회의록"), document);
        // The view owns the model; the raw pointer is valid while `view` lives.
        model = view->viewModel();
    }

    // Exports in the format to a file of the given name; the path written, or the failure.
    QString exportAs(ExportFormat format, const QString &name)
    {
        prompt.path = directory.filePath(name);
        model->setFormat(format);
        model->exportNote(note, QStringLiteral("회의록"), document);
        // Up to 90 s, since PDF and HTML exports wait for the real page to render.
        EXPECT_TRUE(waitFor([&] { return !model->isExporting(); }, 90000));
        // The streamed message is only built when the check fails, so the error is dereferenced
        // only when it is present.
        EXPECT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
        return *prompt.path;
    }

    QPushButton *button(const QString &text) const
    {
        // Returns the first push button with the exact text, or null when there is none.
        for (QPushButton *candidate : view->findChildren<QPushButton *>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    QTemporaryDir directory;
    FakeSavePrompt prompt;
    RecordingFollowUps followUps;
    Note note;
    EditorDocument document{{
        block(QStringLiteral("heading"), {textRun(QStringLiteral("안건"))}, {{"level", 2}}),
        paragraph(koreanLine),
        block(QStringLiteral("bulletList"),
              {block(QStringLiteral("listItem"), {paragraph(QStringLiteral("첫째 항목"))})}),
    }};
    std::unique_ptr<ExportView> view;
    ExportViewModel *model = nullptr;
};

TEST_F(ExportEndToEndTest, EveryFormatWritesAFileItsReadersTakeIn)
{
    for (const ExportFormat format : allExportFormats()) {
        SCOPED_TRACE(toString(format).toStdString());
        const QString path = exportAs(format, QStringLiteral("회의록.") + fileExtension(format));
        ASSERT_EQ(model->lastExportedPath(), path);
        if (format == ExportFormat::rtfd) {
            // RTFD is a folder, so its checks look inside instead of reading it as a file.
            EXPECT_TRUE(QFileInfo(path).isDir());
            EXPECT_TRUE(contentsOf(path + QStringLiteral("/TXT.rtf")).startsWith("{\\rtf1"));
            continue;
        }
        const QByteArray bytes = contentsOf(path);
        const QString text = QString::fromUtf8(bytes);
        switch (format) {
        case ExportFormat::plainText:
        case ExportFormat::markdown:
            EXPECT_TRUE(text.contains(koreanLine)) << bytes.constData();
            EXPECT_TRUE(text.contains(QStringLiteral("첫째 항목")));
            break;
        case ExportFormat::html:
            EXPECT_TRUE(text.startsWith(QStringLiteral("<!DOCTYPE html"), Qt::CaseInsensitive));
            EXPECT_TRUE(text.contains(QStringLiteral("<h2>안건</h2>"))) << bytes.constData();
            EXPECT_TRUE(text.contains(koreanLine));
            break;
        case ExportFormat::rtf:
            EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
            // 다 is U+B2E4, written as a signed 16-bit number.
            EXPECT_TRUE(bytes.contains("\\u-19740")) << bytes.left(2000).constData();
            break;
        case ExportFormat::pdf: {
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            QPdfDocument pdf;
            ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
            // 595 × 842 points is A4, the paper used when the options are left as they are.
            EXPECT_EQ(pdf.pagePointSize(0).toSize(), QSize(595, 842));
            EXPECT_TRUE(pdf.getAllText(0).text().contains(koreanLine))
                << pdf.getAllText(0).text().toStdString();
            break;
        }
        case ExportFormat::docx:
            // A DOCX file is a ZIP archive, so it starts with the ZIP local-file signature.
            EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
            break;
        case ExportFormat::json:
            // JSON must decode back to the same document.
            EXPECT_EQ(EditorDocument::decode(bytes), document);
            break;
        case ExportFormat::rtfd:
            break;
        }
    }
}

TEST_F(ExportEndToEndTest, PDFUsesThePaperOfTheOptions)
{
    ExportOptions options = model->options();
    options.pageSize = ExportPageSize::legal;
    model->setOptions(options);
    const QString path = exportAs(ExportFormat::pdf, QStringLiteral("legal.pdf"));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    // Legal paper is 8.5 × 14 inches, which at 72 points per inch is 612 × 1008.
    EXPECT_EQ(pdf.pagePointSize(0).toSize(), QSize(612, 1008));
}

TEST_F(ExportEndToEndTest, TheResultRowActsOnTheLatestFileOnly)
{
    // Before an export the row is not there, and the model's actions do nothing.
    EXPECT_FALSE(button(QStringLiteral("파일 관리자에 표시"))->isVisibleTo(view.get()));
    model->revealInFileManager();
    model->openExportedFile();
    model->shareViaEmail();
    // With no file exported yet, none of the three actions reaches the follow-ups.
    EXPECT_TRUE(followUps.calls.isEmpty());

    exportAs(ExportFormat::markdown, QStringLiteral("-첫 번째.md"));
    // The second export is the one the buttons must use.
    const QString package = exportAs(ExportFormat::rtfd, QStringLiteral("두 번째.rtfd"));
    const QStringList texts{QStringLiteral("파일 관리자에 표시"),
                            QStringLiteral("기본 앱으로 열기"), QStringLiteral("이메일 첨부")};
    for (const QString &text : texts) {
        QPushButton *action = button(text);
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->isVisibleTo(view.get()));
        EXPECT_TRUE(action->isEnabled());
        action->click();
    }
    // The package itself, never a file inside it.
    const QList<std::pair<QString, QString>> expected{
        {QStringLiteral("reveal"), package},
        {QStringLiteral("open"), package},
        {QStringLiteral("email"), package},
    };
    EXPECT_EQ(followUps.calls, expected);
    // The share button points at the package folder too.
    EXPECT_EQ(view->findChild<ShareButton *>()->url(), QUrl::fromLocalFile(package));
}

} // namespace
} // namespace mossleaf
