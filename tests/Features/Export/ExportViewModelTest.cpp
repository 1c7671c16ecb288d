/*
 * Checks that the export view model asks the save prompt for a target, runs the export and reports
 * its state, error and last path. A fixture builds the model over fake renderers, the core writers
 * and a pooled RTFD writer that hands back the fixture's own package. Every `changed` signal
 * appends `isExporting()` to `states`, so tests read the run as a sequence such as `{true,
 * false}`. `FileSizeLimit` makes writes fail for a scope, which lets tests check that a failed
 * write leaves the old file in place and no stray entries beside it.
 */
#include "Features/Export/ExportViewModel.h"
#include "DocumentBuilders.h"
#include "ExportFakes.h"
#include "Features/Export/PooledExportWriter.h"
#include "QtPrinters.h"
#include "Storage/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace mossleaf {
namespace {

QByteArray contentsOf(const QString &path)
{
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to
    // empty bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent directories are made first, so package members such as `target + "/TXT.rtf"` can be
    // written before the package folder exists.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A fatal assertion here leaves only this helper, not the calling test; the test goes on with
    // the file unwritten.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList entriesOf(const QString &directory)
{
    // Hidden entries are listed too, so a leftover dot-file beside the target would show up;
    // sorting by name keeps list comparisons stable.
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

// Writes larger than the limit fail, even for root, while it is in force.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignoring SIGXFSZ turns an oversized write into a failed write call rather than a signal
        // that ends the test process.
        std::signal(SIGXFSZ, SIG_IGN);
        // The current limits are saved, so the destructor restores them exactly; only the soft
        // limit is lowered.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

class ExportViewModelTest : public testing::Test
{
protected:
    ExportViewModelTest()
    {
        ExportUseCase::Writers writers = ExportUseCase::coreWriters();
        // The RTFD writer reads `package` when it runs, through the captured `this`, so a test can
        // change the package before exporting.
        writers.insert(ExportFormat::rtfd,
                       std::make_shared<PooledExportWriter>(
                           [this](const ExportInput &) { return ExportOutput(package); }));
        model = std::make_unique<ExportViewModel>(
            ExportUseCase(fakeRenderers(log, QStringLiteral("<p>본문</p>")), std::nullopt, writers),
            &prompt, nullptr);
        // Each emission records whether an export is running at that moment, which gives the
        // `states` sequence the tests compare.
        QObject::connect(model.get(), &ExportViewModel::changed,
                         [this] { states.append(model->isExporting()); });
        note.title = QStringLiteral("노트 제목");
    }

    void exportAndWait(const QString &title = QStringLiteral("제목"))
    {
        const qsizetype before = states.size();
        model->exportNote(note, title, document);
        // Waits up to 20 s for at least one new state and an idle model; the first new state is
        // the start of the run, so the wait cannot end before the export begins.
        waitFor([&] { return states.size() > before && !model->isExporting(); }, 20000);
    }

    QTemporaryDir directory;
    std::shared_ptr<RendererLog> log = std::make_shared<RendererLog>();
    // The default package holds one RTF and one image; tests add to it or replace it to force
    // failures.
    ExportPackage package{{{"TXT.rtf", "{\\rtf1 new}"}, {"new.png", "png"}}};
    FakeSavePrompt prompt;
    std::unique_ptr<ExportViewModel> model;
    QList<bool> states;
    Note note;
    EditorDocument document{{paragraph(QStringLiteral("본문"))}};
};

TEST_F(ExportViewModelTest, StartsWithMarkdownAndDefaultOptions)
{
    EXPECT_EQ(model->format(), ExportFormat::markdown);
    EXPECT_EQ(model->options(), ExportOptions());
    EXPECT_FALSE(model->isExporting());
    EXPECT_FALSE(model->errorMessage());
    EXPECT_FALSE(model->lastExportedPath());
}

TEST_F(ExportViewModelTest, CancellingTheQuestionChangesNothing)
{
    model->setFormat(ExportFormat::json);
    // States from `setFormat` are dropped, so an empty list afterwards means the cancelled
    // question emitted nothing.
    states.clear();
    model->exportNote(note, QStringLiteral("제목"), document);
    // No path is set on the prompt here, and the test expects the question to end without a write,
    // a state change or a path.
    EXPECT_EQ(prompt.suggestedNames, QStringList{"제목.json"});
    EXPECT_TRUE(states.isEmpty());
    EXPECT_FALSE(model->isExporting());
    EXPECT_FALSE(model->lastExportedPath());
}

TEST_F(ExportViewModelTest, SuggestedNamesComeFromTitleOrNoteWithTheFormatsContentType)
{
    struct Case
    {
        QString title;
        QString noteTitle;
        ExportFormat format;
        QString suggested;
        QString contentType;
    };
    // A null title falls back to the note's title, while a given but blank title gives the default
    // name without using the note's. Slashes and colons become hyphens, for example "x:y" gives
    // "x-y.docx".
    const Case cases[] = {
        {QString(), QStringLiteral("   "), ExportFormat::markdown, "제목 없음.md", "text/markdown"},
        {QString(), QStringLiteral("a/b"), ExportFormat::html, "a-b.html", "text/html"},
        {QStringLiteral("x:y"), QStringLiteral("무시"), ExportFormat::docx, "x-y.docx",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {QStringLiteral(" "), QStringLiteral("무시"), ExportFormat::pdf, "제목 없음.pdf",
         "application/pdf"},
    };
    for (const Case &c : cases) {
        note.title = c.noteTitle;
        model->setFormat(c.format);
        model->exportNote(note, c.title, document);
        EXPECT_EQ(prompt.suggestedNames.last(), c.suggested);
        EXPECT_EQ(prompt.contentTypes.last(), c.contentType);
        EXPECT_EQ(model->contentType(), c.contentType);
    }
}

TEST_F(ExportViewModelTest, WritesTheFileAndKeepsTheTitleUnchangedInside)
{
    const QString path = directory.filePath(QStringLiteral("x-y.html"));
    prompt.path = path;
    model->setFormat(ExportFormat::html);
    states.clear();
    exportAndWait(QStringLiteral("x:y"));
    // Exactly one start and one end: the run emits no extra changes.
    EXPECT_EQ(states, (QList<bool>{true, false}));
    EXPECT_EQ(model->lastExportedPath(), path);
    EXPECT_FALSE(model->errorMessage());
    // Only the file name is cleaned; the title inside the HTML keeps its colon.
    EXPECT_TRUE(contentsOf(path).contains("<title>x:y</title>"));
    // One entry only, so no temporary file is left beside the target.
    EXPECT_EQ(entriesOf(directory.path()), QStringList{"x-y.html"});
}

TEST_F(ExportViewModelTest, AFailedWriteKeepsTheOldFileAndTheLastPath)
{
    const QString first = directory.filePath(QStringLiteral("first.docx"));
    prompt.path = first;
    model->setFormat(ExportFormat::docx);
    // A first successful export sets the last path, so the failed one below can be shown not to
    // replace it.
    exportAndWait();
    ASSERT_EQ(model->lastExportedPath(), first);

    const QString target = directory.filePath(QStringLiteral("kept.docx"));
    writeFile(target, "old bytes");
    prompt.path = target;
    {
        // A 64-byte limit stops the DOCX write partway; the scope ends before the checks, so the
        // limit is lifted again before anything else is written.
        const FileSizeLimit limit(64);
        exportAndWait();
    }
    EXPECT_EQ(contentsOf(target), "old bytes");
    ASSERT_TRUE(model->errorMessage());
    EXPECT_TRUE(model->errorMessage()->startsWith(QStringLiteral("파일을 저장할 수 없습니다 (")))
        << model->errorMessage()->toStdString();
    EXPECT_EQ(model->lastExportedPath(), first);
    EXPECT_EQ(entriesOf(directory.path()), (QStringList{"first.docx", "kept.docx"}));
}

TEST_F(ExportViewModelTest, AnErrorStaysUntilTheNextTargetIsChosen)
{
    // The model's use case has no PDF writer.
    model->setFormat(ExportFormat::pdf);
    prompt.path = directory.filePath(QStringLiteral("a.pdf"));
    exportAndWait();
    EXPECT_EQ(model->errorMessage(), AppError::exportFailed(QStringLiteral("PDF")).message());
    EXPECT_FALSE(model->lastExportedPath());

    // A deferred prompt holds its answer until `pending` is called, so the state while the
    // question is open can be checked.
    prompt.deferred = true;
    model->setFormat(ExportFormat::json);
    model->exportNote(note, QStringLiteral("제목"), document);
    // The old PDF error is still shown while the question is open.
    EXPECT_TRUE(model->errorMessage());
    prompt.pending(directory.filePath(QStringLiteral("a.json")));
    // Choosing the target clears the error and starts the run at once.
    EXPECT_FALSE(model->errorMessage());
    EXPECT_TRUE(model->isExporting());
    EXPECT_TRUE(waitFor([&] { return !model->isExporting(); }));
    EXPECT_EQ(contentsOf(directory.filePath(QStringLiteral("a.json"))), document.jsonData());
}

TEST_F(ExportViewModelTest, APackageReplacesTheOldOneWhole)
{
    const QString target = directory.filePath(QStringLiteral("노트.rtfd"));
    writeFile(target + "/TXT.rtf", "{\\rtf1 old}");
    writeFile(target + "/old.png", "stale");
    prompt.path = target;
    model->setFormat(ExportFormat::rtfd);
    exportAndWait();
    EXPECT_FALSE(model->errorMessage()) << model->errorMessage()->toStdString();
    EXPECT_EQ(model->lastExportedPath(), target);
    // `old.png` is gone, so the package is replaced as a whole, not merged file by file.
    EXPECT_EQ(entriesOf(target), (QStringList{"TXT.rtf", "new.png"}));
    EXPECT_EQ(contentsOf(target + "/TXT.rtf"), "{\\rtf1 new}");
    // No sibling temporary package remains after the swap.
    EXPECT_EQ(entriesOf(directory.path()), QStringList{"노트.rtfd"});
}

TEST_F(ExportViewModelTest, AFailedPackageLeavesTheOldOneAndNoLeftovers)
{
    const QString target = directory.filePath(QStringLiteral("old.rtfd"));
    writeFile(target + "/TXT.rtf", "{\\rtf1 old}");
    package.files.insert(QStringLiteral("big.png"), QByteArray(4096, 'x'));
    prompt.path = target;
    model->setFormat(ExportFormat::rtfd);
    {
        const FileSizeLimit limit(1024);
        exportAndWait();
    }
    EXPECT_TRUE(model->errorMessage());
    EXPECT_EQ(entriesOf(target), QStringList{"TXT.rtf"});
    EXPECT_EQ(contentsOf(target + "/TXT.rtf"), "{\\rtf1 old}");
    EXPECT_EQ(entriesOf(directory.path()), QStringList{"old.rtfd"});

    package.files = {{QStringLiteral("../escape.rtf"), "x"}};
    exportAndWait();
    EXPECT_TRUE(model->errorMessage());
    EXPECT_EQ(entriesOf(directory.path()), QStringList{"old.rtfd"});
}

} // namespace
} // namespace mossleaf
