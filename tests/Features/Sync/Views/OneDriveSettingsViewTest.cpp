/*
 * Drives the OneDrive sync settings view through its view model, using two simulated devices and a
 * temporary folder. At each stage it checks which labels and buttons are visible and saves
 * screenshots. The folder picker is scripted, so a click on the choose button takes whatever path
 * the test put in picker->answer. Labels are matched by exact text and must be plain-text labels,
 * which is how titles and paths containing markup characters are shown to be rendered literally.
 * The fixture stores bookmarks under a per-run random keychain service and removes them
 * afterwards, and it resets the application palette that the dark-scheme pass changes.
 */
#include "Features/Sync/Views/OneDriveSettingsView.h"
#include "Features/Sync/FolderAccessService.h"
#include "Features/Sync/OneDriveViewModel.h"
#include "Features/Sync/SyncFolderLock.h"
#include "Screenshots.h"
#include "ScriptedFolderPicker.h"
#include "SyncDevice.h"
#include "WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mossleaf {
namespace {

class OneDriveSettingsViewTest : public testing::Test
{
protected:
    // The folder is created before each test so the scripted picker answers with an existing
    // directory.
    void SetUp() override { QDir().mkpath(root()); }
    void TearDown() override
    {
        keychain.remove(FolderAccessService::bookmarkAccount);
        QApplication::setPalette(QPalette());
    }

    // The path mixes Hangul, spaces, an ampersand and angle brackets, so finding it as a
    // plain-text label shows it is displayed literally.
    QString root() const { return m_directory.filePath("OneDrive/노트 & <동기화>"); }

    std::unique_ptr<OneDriveSettingsView> show()
    {
        auto view = std::make_unique<OneDriveSettingsView>(&viewModel);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // Only buttons visible within the view count; a hidden button with the same text yields
    // nullptr, which the tests use to assert that a button is absent.
    static QPushButton *button(QWidget *view, const QString &text)
    {
        for (QPushButton *candidate : view->findChildren<QPushButton *>()) {
            if (candidate->isVisibleTo(view) && candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // The first visible label with the text decides the result: it counts only if its format is
    // Qt::PlainText, so a match rendered as rich text fails the check.
    static bool showsText(QWidget *view, const QString &text)
    {
        for (QLabel *label : view->findChildren<QLabel *>()) {
            if (label->isVisibleTo(view) && label->text() == text)
                return label->textFormat() == Qt::PlainText;
        }
        return false;
    }

    static void screenshot(QWidget *view, const QString &name)
    {
        QDir().mkpath(MOSSLEAF_SCREENSHOT_DIR);
        // Pending events are processed first so the grab shows the latest layout.
        QCoreApplication::processEvents();
        view->grab().save(QStringLiteral(MOSSLEAF_SCREENSHOT_DIR "/sync-sheet-%1.png").arg(name));
    }

    void waitUntilIdle()
    {
        // Fails the test if the view model is still syncing when waitFor gives up.
        ASSERT_TRUE(waitFor([&] { return !viewModel.isSyncing(); }));
    }

    void makeConflict(const QString &title) { mossleaf::makeConflict(a, b, root(), title); }

    QTemporaryDir m_directory;
    SyncDevice a{QStringLiteral("device-a")};
    SyncDevice b{QStringLiteral("device-b")};
    // A random suffix keeps each fixture's keychain entries apart from those of other runs.
    KeychainService keychain{QStringLiteral("com.mossleaf.test.sync.") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces)};
    std::shared_ptr<ScriptedFolderPicker> picker = std::make_shared<ScriptedFolderPicker>();
    // The last argument returns true for every path it is given.
    FolderAccessService folders{keychain, picker, [](const QString &) { return true; }};
    // The view model syncs device a's notes through that device's use case; in this file device b
    // serves only to create conflicts.
    OneDriveViewModel viewModel{&folders, a.useCase, a.database.notes, a.deviceID};
};

TEST_F(OneDriveSettingsViewTest, SectionsFollowTheFolderAndTheRun)
{
    auto view = show();
    // Without a chosen folder only the choose button is offered; disconnect, sync now and the
    // reselect warning all stay hidden.
    EXPECT_TRUE(showsText(view.get(), "OneDrive 동기화"));
    EXPECT_TRUE(showsText(view.get(), "동기화 폴더"));
    EXPECT_TRUE(showsText(view.get(), "아직 폴더를 선택하지 않았습니다. OneDrive 폴더(또는 그 하위 "
                                      "폴더)를 선택하면 그 안에 노트가 저장됩니다."));
    EXPECT_TRUE(button(view.get(), "폴더 선택…"));
    EXPECT_FALSE(button(view.get(), "연결 해제"));
    EXPECT_FALSE(button(view.get(), "지금 동기화"));
    EXPECT_FALSE(
        showsText(view.get(), "이전에 선택한 폴더에 접근할 수 없습니다. 다시 선택해 주세요."));
    screenshot(view.get(), "no-folder");

    // Reporting the folder unusable adds the reselect warning while no folder is chosen.
    folders.reportFolderUnusable();
    EXPECT_TRUE(
        showsText(view.get(), "이전에 선택한 폴더에 접근할 수 없습니다. 다시 선택해 주세요."));
    screenshot(view.get(), "reselect");

    picker->answer = root();
    // With the scripted answer, the click chooses root(). The path is then shown and the buttons
    // switch to change folder, disconnect and sync now.
    button(view.get(), "폴더 선택…")->click();
    EXPECT_TRUE(showsText(view.get(), root()));
    EXPECT_TRUE(button(view.get(), "다른 폴더 선택…"));
    EXPECT_TRUE(button(view.get(), "연결 해제"));
    EXPECT_TRUE(button(view.get(), "지금 동기화"));
    EXPECT_FALSE(showsText(view.get(), "동기화 중…"));

    a.createNote("노트", "본문");
    {
        // Held here, the run waits inside its first note.
        const SyncFolderLock lock(root());
        // While the lock holds the run, sync now is disabled but disconnect stays enabled.
        button(view.get(), "지금 동기화")->click();
        EXPECT_TRUE(showsText(view.get(), "동기화 중…"));
        EXPECT_FALSE(button(view.get(), "지금 동기화")->isEnabled());
        EXPECT_TRUE(button(view.get(), "연결 해제")->isEnabled());
        screenshot(view.get(), "syncing");
    }
    waitUntilIdle();
    // Once the lock is released, the run finishes with one upload for the note created above.
    EXPECT_TRUE(showsText(view.get(), "업로드 1개 · 다운로드 0개 · 최신 상태 0개 · 충돌 0개"));
    EXPECT_TRUE(button(view.get(), "지금 동기화")->isEnabled());
    screenshot(view.get(), "summary");

    // Disconnecting returns the view to its no-folder state.
    button(view.get(), "연결 해제")->click();
    EXPECT_FALSE(button(view.get(), "지금 동기화"));
    EXPECT_TRUE(button(view.get(), "폴더 선택…"));
}

TEST_F(OneDriveSettingsViewTest, ConflictsAreListedAsPlainTextAndResolved)
{
    picker->answer = root();
    viewModel.chooseFolder();
    // Three conflicts whose titles are markup, empty and only spaces. The view shows the first
    // literally, the empty one as the untitled placeholder and the spaces unchanged.
    makeConflict("<b>굵게</b> & 그림");
    makeConflict(QString());
    makeConflict("   ");
    viewModel.syncAll();
    waitUntilIdle();
    // The same checks run in a light and then a dark palette, each in a freshly shown view; the
    // palette stays dark until TearDown restores it.
    for (const char *scheme : {"light", "dark"}) {
        if (QByteArray(scheme) == "dark") {
            const QPalette dark = darkScreenshotPalette();
            QApplication::setPalette(dark);
        }
        auto view = show();
        EXPECT_TRUE(showsText(view.get(), "충돌 (3개)"));
        EXPECT_TRUE(showsText(view.get(), "<b>굵게</b> & 그림"));
        EXPECT_TRUE(showsText(view.get(), "제목 없음"));
        EXPECT_TRUE(showsText(view.get(), "   "));
        EXPECT_FALSE(showsText(view.get(), "원격 제목"));
        // The conflict list scrolls instead of growing past its maximum height.
        EXPECT_LE(view->findChild<QScrollArea *>()->height(),
                  OneDriveSettingsView::conflictListMaximumHeight);
        screenshot(view.get(), QStringLiteral("conflicts-%1").arg(scheme));
    }

    auto view = show();
    // Unlike button(), this collects every matching button regardless of visibility, one for each
    // conflict.
    const QList<QPushButton *> keepLocal = [&] {
        QList<QPushButton *> buttons;
        for (QPushButton *candidate : view->findChildren<QPushButton *>()) {
            if (candidate->text() == QStringLiteral("로컬 유지"))
                buttons.append(candidate);
        }
        return buttons;
    }();
    ASSERT_EQ(keepLocal.size(), 3);
    keepLocal.first()->click();
    // Resolving is not immediate, so the test waits for the view model to drop to two conflicts.
    ASSERT_TRUE(waitFor([&] { return viewModel.conflicts().size() == 2; }));
    EXPECT_TRUE(showsText(view.get(), "충돌 (2개)"));

    // Conflicts stay listed without a folder; the run reports the missing folder in red.
    viewModel.clearFolder();
    viewModel.syncAll();
    // The missing-folder message is checked without waiting, so it must appear as soon as syncAll
    // returns.
    EXPECT_TRUE(showsText(view.get(), "먼저 동기화할 폴더를 선택하세요."));
    EXPECT_TRUE(showsText(view.get(), "충돌 (2개)"));
    screenshot(view.get(), "error");
}

} // namespace
} // namespace mossleaf
