/*
 * Checks ShareButton's menu and where its actions send the URL, with its launcher and opener
 * swapped for lambdas that record each call and report success, so no program or desktop handler
 * runs. Clicking the button pops its menu; tests trigger menu actions found by their text and then
 * read the recorded calls or the application clipboard.
 */
#include "Features/Export/Views/ShareButton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

// First action with exactly this text, or nullptr.
QAction *item(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

class ShareButtonTest : public testing::Test
{
protected:
    // directory is declared before button, so it already exists when the button's first URL is
    // built; the file itself is never created.
    ShareButtonTest() : button(QUrl::fromLocalFile(directory.filePath("first.pdf")))
    {
        button.setLauncher([this](const QString &program, const QStringList &arguments) {
            launches.append({program, arguments});
            return true;
        });
        button.setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        // Shown so that mapToGlobal gives the real screen position the menu placement is checked
        // against.
        button.show();
    }

    QMenu *click()
    {
        button.click();
        return button.menu();
    }

    QTemporaryDir directory;
    ShareButton button;
    QList<std::pair<QString, QStringList>> launches;
    QList<QUrl> opened;
};

TEST_F(ShareButtonTest, OffersItsThreeWaysUnderTheButton)
{
    EXPECT_EQ(button.text(), QStringLiteral("공유\u2026"));
    QMenu *menu = click();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    EXPECT_EQ(texts, (QStringList{"이메일 첨부", "기본 앱으로 열기", "복사"}));
    EXPECT_EQ(menu->pos(), button.mapToGlobal(button.rect().bottomLeft()));
}

TEST_F(ShareButtonTest, TheNextClickSharesAReplacedFile)
{
    const QString second = directory.filePath("second.pdf");
    // setUrl after construction must retarget the actions without changing the label.
    button.setUrl(QUrl::fromLocalFile(second));
    item(click(), "기본 앱으로 열기")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), second);
    EXPECT_EQ(button.text(), QStringLiteral("공유\u2026"));
}

TEST_F(ShareButtonTest, AwkwardPathsReachTheMailerAsOneArgumentAndTheClipboardAsTheirURI)
{
    const QStringList names{"with space.pdf", "회의록.pdf", "100%.pdf", "a#b.pdf",
                            "line\nbreak.pdf"};
    for (const QString &name : names) {
        const QString path = directory.filePath(name);
        button.setUrl(QUrl::fromLocalFile(path));
        // Cleared each round so that exactly one launch per name is checked.
        launches.clear();
        item(click(), "이메일 첨부")->trigger();
        ASSERT_EQ(launches.size(), 1);
        EXPECT_EQ(launches.first().first, "xdg-email");
        // The path arrives as a single argument after --attach, whatever characters it holds,
        // including a line break.
        EXPECT_EQ(launches.first().second, (QStringList{"--attach", path}));

        item(click(), "복사")->trigger();
        const QMimeData *data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->urls().size(), 1);
        EXPECT_EQ(data->urls().first().toLocalFile(), path);
        // text/uri-list ends entries with a line break, hence trimmed(); the URI is
        // percent-encoded, so "with space.pdf" appears as with%20space.pdf and must decode back to
        // the path.
        const QByteArray uriList = data->data("text/uri-list");
        EXPECT_EQ(QUrl::fromEncoded(uriList.trimmed()).toLocalFile(), path) << uriList.constData();
    }
}

} // namespace
} // namespace mossleaf
