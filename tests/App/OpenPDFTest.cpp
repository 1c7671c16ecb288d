/*
 * Tests the Open PDF command from the menu through ContentView to its preview sheet, and
 * separately the real OpenPDFFileDialog. OpenPDFTest reuses ContentFixture, whose seam records
 * each panel's window and answer callback instead of showing a dialog. A test triggers the command
 * through the registry, calls the recorded answer with a path, and checks ContentView's standalone
 * PDF URL and preview sheet. OpenPDFFileDialogTest shows the real file dialog over a plain main
 * window and drives it directly. writePDF produces real multi-page files, so the page count the
 * sheet shows can be checked.
 */
#include "App/OpenPDFFileDialog.h"
#include "Features/Export/Views/PDFPreviewSheet.h"
#include "MainWindowTestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// A real PDF file of the given number of pages.
QString writePDF(const QTemporaryDir &directory, const QString &name, int pages)
{
    // The writer and painter finish the file when they go out of scope at return, so callers get a
    // complete PDF.
    const QString path = directory.filePath(name);
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer already starts on one page, so newPage is called only between pages. For
        // pages = 2 this gives exactly two pages.
        if (page > 0)
            writer.newPage();
        QFont font = painter.font();
        font.setPointSize(28);
        painter.setFont(font);
        // Each page carries its 1-based page number in the top quarter, which makes the rendered
        // pages distinguishable in the screenshot.
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter,
                         QStringLiteral("%1쪽").arg(page + 1));
    }
    return path;
}

QPushButton *closeButton(PDFPreviewSheet *sheet)
{
    // Finds the sheet's close button by its visible title and returns null when no button has it.
    for (QPushButton *button : sheet->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("닫기"))
            return button;
    return nullptr;
}

class OpenPDFTest : public testing::Test, protected ContentFixture
{
protected:
    // Chooses Open PDF from the menu and answers its panel with the path.
    void openPDF(const QString &path)
    {
        // Both asserts must hold before answering. The newest answer is called because earlier
        // passes leave their own callbacks in the list.
        ASSERT_TRUE(registry.trigger(MenuCommand::openPDF));
        ASSERT_FALSE(pdfPanelAnswers.isEmpty());
        pdfPanelAnswers.last()(path);
    }

    // Holds the generated PDFs and is removed together with the fixture.
    QTemporaryDir files;
};

TEST_F(OpenPDFTest, IsOfferedWithTheContentAndACancelledPanelChangesNothing)
{
    ContentView &content = make();
    EXPECT_TRUE(registry.contains(MenuCommand::openPDF));
    EXPECT_EQ(content.standalonePDFURL(), std::nullopt);

    // A cancelled panel is modelled by never calling the recorded answer. After settling, no URL
    // is set and no sheet exists.
    ASSERT_TRUE(registry.trigger(MenuCommand::openPDF));
    ASSERT_EQ(pdfPanelAnswers.size(), 1);
    // The panel is parented on the content's top-level window.
    EXPECT_EQ(openPDFPanelWindows.first(), content.window());
    settle();
    EXPECT_EQ(content.standalonePDFURL(), std::nullopt);
    EXPECT_EQ(content.pdfPreviewSheet(), nullptr);

    // Destroying the content view must withdraw its Open PDF entry from the registry.
    view.reset();
    EXPECT_FALSE(registry.contains(MenuCommand::openPDF));
}

TEST_F(OpenPDFTest, PreviewShowsUntilClosedAndALaterOpenShowsItAgain)
{
    const QString first = writePDF(files, QStringLiteral("회의 자료 #1.pdf"), 2);
    const QString second = writePDF(files, QStringLiteral("second.pdf"), 1);
    ContentView &content = make();

    struct Close
    {
        const char *name;
        std::function<void(PDFPreviewSheet *)> close;
    };
    const Close closes[] = {
        {"close button", [](PDFPreviewSheet *sheet) { closeButton(sheet)->click(); }},
        {"Escape", [](PDFPreviewSheet *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); }},
        {"window close", [](PDFPreviewSheet *sheet) { sheet->close(); }},
    };
    // Each pass opens the same two-page file and closes the sheet in a different way. Every way
    // must clear the URL and drop the sheet pointer.
    for (const Close &c : closes) {
        SCOPED_TRACE(c.name);
        openPDF(first);
        EXPECT_EQ(content.standalonePDFURL(), first);
        PDFPreviewSheet *sheet = content.pdfPreviewSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet->path(), first);
        EXPECT_EQ(sheet->pageCountLabel()->text(), QStringLiteral("2페이지"));

        // A second file while one shows replaces what the sheet shows.
        content.setStandalonePDFURL(second);
        // Setting a second URL while a sheet shows keeps the same sheet object and only changes
        // its path.
        EXPECT_EQ(content.pdfPreviewSheet(), sheet);
        EXPECT_EQ(sheet->path(), second);

        c.close(sheet);
        EXPECT_EQ(content.standalonePDFURL(), std::nullopt);
        EXPECT_EQ(content.pdfPreviewSheet(), nullptr);
        // Closed sheets are deleted later, so deferred deletes are flushed to keep a finished
        // sheet from lingering into the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One panel is opened per pass, so three passes leave three answers.
    EXPECT_EQ(pdfPanelAnswers.size(), std::size(closes));

    openPDF(first);
    ASSERT_NE(content.pdfPreviewSheet(), nullptr);
    // The pages render in the background.
    QTest::qWait(500);
    // The screenshot is written to the directory that MOSSLEAF_SCREENSHOT_DIR names at build time.
    const QString screenshot = QDir(MOSSLEAF_SCREENSHOT_DIR).filePath("open-pdf-preview.png");
    EXPECT_TRUE(content.pdfPreviewSheet()->grab().save(screenshot));
    // reject is a fourth way to close. After deferred deletes, no sheet remains among the
    // content's children.
    content.pdfPreviewSheet()->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(content.findChildren<PDFPreviewSheet *>().isEmpty());

    // Clearing the URL closes the preview.
    openPDF(first);
    ASSERT_NE(content.pdfPreviewSheet(), nullptr);
    content.setStandalonePDFURL(std::nullopt);
    EXPECT_EQ(content.pdfPreviewSheet(), nullptr);
}

TEST_F(OpenPDFTest, TheWindowMayGoWhileThePanelOrThePreviewIsOpen)
{
    // The panel is answered only after its window has gone, and that late answer must do nothing.
    // Later, destroying the view while a sheet shows must destroy the sheet too, which the
    // QPointer sees as null.
    const QString path = writePDF(files, QStringLiteral("a.pdf"), 1);
    make();
    ASSERT_TRUE(registry.trigger(MenuCommand::openPDF));
    view.reset();
    pdfPanelAnswers.first()(path);

    make();
    openPDF(path);
    QPointer<PDFPreviewSheet> sheet = view->pdfPreviewSheet();
    ASSERT_TRUE(sheet);
    view.reset();
    EXPECT_FALSE(sheet);
}

class OpenPDFFileDialogTest : public testing::Test
{
protected:
    QFileDialog *present()
    {
        // The window is shown first so the dialog has a visible parent. Looking the dialog up
        // among the window's children returns null if present parented it elsewhere.
        window.show();
        OpenPDFFileDialog::present(&window, [this](const QString &path) { chosen.append(path); });
        return window.findChild<QFileDialog *>();
    }

    QTemporaryDir files;
    QMainWindow window;
    QStringList chosen;
};

TEST_F(OpenPDFFileDialogTest, AsksForOnePDFFileOverTheWindowWithoutWaiting)
{
    // present returns while the dialog is still open and window-modal. The callback is not run
    // until the dialog is answered, so chosen stays empty.
    QFileDialog *dialog = present();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->mimeTypeFilters(), QStringList{QStringLiteral("application/pdf")});
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(OpenPDFFileDialogTest, ReportsTheOpenedFileAndNothingWhenCancelled)
{
    const QString path = writePDF(files, QStringLiteral("보고서 50%.pdf"), 1);
    QFileDialog *cancelled = present();
    ASSERT_NE(cancelled, nullptr);
    // With WA_DeleteOnClose, a rejected dialog is gone once deferred deletes run, and cancelling
    // reports no path.
    cancelled->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(window.findChild<QFileDialog *>(), nullptr);

    QFileDialog *dialog = present();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(files.path());
    dialog->selectFile(path);
    // A direct call on the same thread, so chosen is filled before the next line. The file name
    // contains spaces and a percent sign, which must come back unchanged.
    QMetaObject::invokeMethod(dialog, "accept");
    EXPECT_EQ(chosen, QStringList{path});
}

} // namespace
} // namespace mossleaf
