/*
 * Tests PDFPreviewSheet, a dialog that shows a PDF with its file name and page count and offers
 * buttons to close it or open the file in the default application. The fixture writes real PDFs
 * with QPdfWriter, or arbitrary bytes, into a temporary folder that lives as long as each test,
 * and finds widgets by their visible text, so label wording and button captions are part of what
 * is checked. The tests cover the header text, unreadable files, reloading only on a new path,
 * closing, handing the file to the desktop, and screenshots in light and dark palettes.
 */
#include "Features/Export/Views/PDFPreviewSheet.h"

#include "Screenshots.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class PDFPreviewSheetTest : public testing::Test
{
protected:
    // A PDF of the given number of A4 pages, each titled in Korean.
    QString writePDF(const QString &name, int pages)
    {
        const QString path = m_folder.filePath(name);
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one unit is one point, so the text box and the 515 × 760 frame fit
        // inside an A4 page of about 595 × 842 points.
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font(QStringLiteral("Noto Sans CJK KR"));
        font.setPointSize(24);
        painter.setFont(font);
        for (int page = 1; page <= pages; ++page) {
            // QPdfWriter starts with one page already open, so a new page is begun only before the
            // second and later pages.
            if (page > 1)
                writer.newPage();
            painter.drawText(QRect(60, 60, 480, 200), Qt::TextWordWrap,
                             QStringLiteral("회의록 %1쪽\n다음 주 월요일에 출시합니다.").arg(page));
            painter.drawRect(40, 40, 515, 760);
        }
        return path;
    }

    // Writes the bytes as given into the same temporary folder and returns the path, for files
    // that are not valid PDFs.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Returns the first push button whose caption matches exactly, or nullptr when none does.
    static QPushButton *button(const PDFPreviewSheet &sheet, const QString &text)
    {
        for (QPushButton *candidate : sheet.findChildren<QPushButton *>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

    // Hidden labels are left out and the visible ones are joined with '|', so an expected value
    // such as "name|12페이지" pins both which labels show and their order.
    static QString labelTexts(const PDFPreviewSheet &sheet)
    {
        QStringList texts;
        for (const QLabel *label : sheet.findChildren<QLabel *>())
            if (!label->isHidden())
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

    QTemporaryDir m_folder;
};

TEST_F(PDFPreviewSheetTest, ShowsNameAndPageCount)
{
    PDFPreviewSheet sheet(writePDF(QStringLiteral("회의록 12쪽.pdf"), 12));
    sheet.show();
    EXPECT_EQ(sheet.pageCount(), 12);
    // The header shows the bare file name, without its folder, followed by the page count.
    EXPECT_EQ(labelTexts(sheet), QStringLiteral("회의록 12쪽.pdf|12페이지"));
    // The sheet opens at no less than its minimum size of 640 × 720.
    EXPECT_GE(sheet.width(), 640);
    EXPECT_GE(sheet.height(), 720);
    EXPECT_EQ(sheet.minimumSize(), QSize(640, 720));
}

TEST_F(PDFPreviewSheetTest, UnreadableFilesShowTheirNameOnly)
{
    const QByteArray whole = [&] {
        QFile file(writePDF(QStringLiteral("whole.pdf"), 3));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // Four ways a path can fail: the file is missing, cut to its first third, plain text, or zero
    // bytes long.
    const QString files[] = {
        m_folder.filePath(QStringLiteral("없는 파일.pdf")),
        writeFile(QStringLiteral("잘린 파일.pdf"), whole.left(whole.size() / 3)),
        writeFile(QStringLiteral("글자.pdf"), QByteArrayLiteral("그냥 글자입니다")),
        writeFile(QStringLiteral("빈 파일.pdf"), QByteArray()),
    };
    for (const QString &path : files) {
        PDFPreviewSheet sheet(path);
        sheet.show();
        // In every case the count is empty, only the name label shows, the document holds no
        // pages, and the open button stays available.
        EXPECT_FALSE(sheet.pageCount().has_value()) << path.toStdString();
        EXPECT_EQ(labelTexts(sheet), QFileInfo(path).fileName());
        EXPECT_EQ(sheet.document()->pageCount(), 0);
        EXPECT_NE(button(sheet, QStringLiteral("기본 앱으로 열기")), nullptr);
    }
}

TEST_F(PDFPreviewSheetTest, SamePathKeepsTheDocumentAnotherReplacesIt)
{
    const QString first = writePDF(QStringLiteral("first.pdf"), 2);
    const QString second = writePDF(QStringLiteral("second.pdf"), 5);
    PDFPreviewSheet sheet(first);
    // statusChanged fires whenever the document loads, so its count shows whether setPath
    // reloaded.
    QSignalSpy reloads(sheet.document(), &QPdfDocument::statusChanged);
    // Setting the path already shown emits nothing, leaving the loaded document in place.
    sheet.setPath(first);
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_EQ(sheet.pageCount(), 2);
    // A different path loads the new file and updates the page count and header.
    sheet.setPath(second);
    EXPECT_GT(reloads.count(), 0);
    EXPECT_EQ(sheet.pageCount(), 5);
    EXPECT_EQ(labelTexts(sheet), QStringLiteral("second.pdf|5페이지"));
}

TEST_F(PDFPreviewSheetTest, EscapeAndCloseButtonCloseTheSheet)
{
    const QString path = writePDF(QStringLiteral("a.pdf"), 1);
    // The same checks run once with the Escape key and once with the close button, each on a fresh
    // sheet.
    for (const bool byEscape : {true, false}) {
        PDFPreviewSheet sheet(path);
        QSignalSpy rejected(&sheet, &QDialog::rejected);
        sheet.show();
        // Waiting for exposure makes sure the window is really shown before the key or click is
        // sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        if (byEscape)
            QTest::keyClick(&sheet, Qt::Key_Escape);
        else
            button(sheet, QStringLiteral("닫기"))->click();
        EXPECT_EQ(rejected.count(), 1);
        EXPECT_FALSE(sheet.isVisible());
    }
}

// Records the file: URLs handed to the desktop in place of the default application.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // setUrlHandler calls this through its slot name "open", so it has to stay a slot taking a
    // QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

TEST_F(PDFPreviewSheetTest, OpenButtonHandsTheFileToTheDefaultApplication)
{
    OpenedUrls opened;
    // Routes every file: URL opened through QDesktopServices to opened instead of the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    const QString path = writePDF(QStringLiteral("열기.pdf"), 1);
    PDFPreviewSheet sheet(path);
    sheet.show();
    button(sheet, QStringLiteral("기본 앱으로 열기"))->click();
    // The handler is removed right after the click, so the URL has to be recorded synchronously by
    // then, and later tests get the normal handler back.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl::fromLocalFile(path));
    // Handing the file over leaves the sheet open.
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(PDFPreviewSheetTest, Screenshots)
{
    // MOSSLEAF_SCREENSHOT_DIR is supplied at build time; the folder is created when missing.
    const QString folder = QStringLiteral(MOSSLEAF_SCREENSHOT_DIR "/screenshots");
    QDir().mkpath(folder);
    const QPalette dark = darkScreenshotPalette();
    const struct
    {
        QString name;
        QString path;
    } shots[] = {
        {QStringLiteral("korean"),
         writePDF(QStringLiteral("아주 긴 이름의 회의록 파일은 머리글에서 한 줄로 잘립니다 - "
                                 "2026년 12월 정기 회의.pdf"),
                  12)},
        {QStringLiteral("unreadable"),
         writeFile(QStringLiteral("읽을 수 없는 파일.pdf"), "%PDF-1.4 broken")},
    };
    for (const bool isDark : {false, true}) {
        for (const auto &shot : shots) {
            PDFPreviewSheet sheet(shot.path);
            if (isDark)
                sheet.setPalette(dark);
            // A fixed size keeps the images from different runs the same size.
            sheet.resize(700, 760);
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            // Pages are rendered on worker threads.
            QTest::qWait(1500);
            // Files are named like pdf-preview-korean-dark.png.
            const QString file = folder + QStringLiteral("/pdf-preview-%1-%2.png")
                                              .arg(shot.name, isDark ? QStringLiteral("dark")
                                                                     : QStringLiteral("light"));
            EXPECT_TRUE(sheet.grab().save(file)) << file.toStdString();
        }
    }
}

} // namespace
} // namespace mossleaf

#include "PDFPreviewSheetTest.moc"
