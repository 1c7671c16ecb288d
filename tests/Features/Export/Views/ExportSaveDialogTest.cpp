/*
 * Checks that `ExportSaveDialog::ask` opens a save-mode `QFileDialog` under the given window and
 * reports the outcome once through its callback. The name filter comes from the content type, and
 * the default suffix comes from the suggested name. An accepted dialog answers with the chosen
 * path, and a rejected one answers with nothing.
 */
#include "Features/Export/Views/ExportSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

TEST(ExportSaveDialogTest, OffersTheOneContentTypeAndAnswersOnce)
{
    struct Case
    {
        QString suggestedName;
        QString contentType;
        QString filter;
        QString suffix;
    };
    const Case cases[] = {
        {QStringLiteral("회의록.pdf"), QStringLiteral("application/pdf"),
         QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf")},
        // No type of its own: any file, while the suggested extension stays the default.
        {QStringLiteral("노트.rtfd"), QStringLiteral("application/octet-stream"),
         QStringLiteral("All files (*)"), QStringLiteral("rtfd")},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        QWidget window;
        ExportSaveDialog prompt(&window);
        QList<std::optional<QString>> answers;
        prompt.ask(c.suggestedName, c.contentType,
                   [&](std::optional<QString> path) { answers.append(path); });
        auto *dialog = window.findChild<QFileDialog *>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->nameFilters(), QStringList{c.filter});
        EXPECT_EQ(dialog->defaultSuffix(), c.suffix);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Pointing the dialog at the temporary folder keeps the accepted path there.
        dialog->setDirectory(folder.path());
        dialog->selectFile(c.suggestedName);
        // QDialog::accept is public and reaches the file dialog's own checks.
        static_cast<QDialog *>(dialog)->accept();
        // Accepting must answer exactly once, with a path whose file name is the suggested one.
        ASSERT_EQ(answers.size(), 1);
        ASSERT_TRUE(answers.first());
        EXPECT_EQ(QFileInfo(*answers.first()).fileName(), c.suggestedName);
    }
}

TEST(ExportSaveDialogTest, ACancelledDialogAnswersNothingChosen)
{
    QWidget window;
    ExportSaveDialog prompt(&window);
    QList<std::optional<QString>> answers;
    prompt.ask(QStringLiteral("a.md"), QStringLiteral("text/markdown"),
               [&](std::optional<QString> path) { answers.append(path); });
    window.findChild<QFileDialog *>()->reject();
    // Rejecting answers exactly once, with no path.
    EXPECT_EQ(answers, QList<std::optional<QString>>{std::nullopt});
}

} // namespace
} // namespace mossleaf
