/*
 * Tests RootView, the startup window that runs a bootstrap function while the UI stays live and
 * switches among a progress page, a ready page built by a content factory, and a
 * BootstrapErrorView with a retry button. Tests pass bootstrap functions that block on a
 * semaphore, throw on the first attempt, or succeed. Other tests break the data folder on disk
 * before a default-constructed view starts. Every test then waits until the state matches and no
 * attempt is still starting. The missing API key warning, the error page layout and screenshots
 * are covered too.
 */
#include "App/RootView.h"
#include "App/AppEnvironment.h"
#include "App/BootstrapErrorView.h"
#include "AppTestSupport.h"
#include "Features/AI/LLMUseCase.h"
#include "Storage/AppError.h"
#include "Storage/DatabaseManager.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace mossleaf;

namespace {

// Errors that are not AppError are shown as this prefix, then the exception's what() text, then
// the suffix. For example, runtime_error("disk gone") shows the prefix, "disk gone" and the
// suffix.
const QString failurePrefix = QStringLiteral("데이터베이스 작업에 실패했습니다 (");
const QString failureSuffix = QStringLiteral("). 데이터는 마지막 저장 시점까지 보존됩니다.");

class RootViewTest : public testing::Test
{
protected:
    // Lets storage work from bootstrapped environments finish before the next test touches the
    // data folder.
    void TearDown() override { settleStorage(); }

    static bool showsPage(const RootView &view, const char *name)
    {
        // Pages are identified by object name. The view may have no current page, which counts as
        // no match.
        return view.currentPage() && view.currentPage()->objectName() == QLatin1String(name);
    }

    static bool waitForState(const RootView &view, RootView::State state)
    {
        // Requires the starting flag to be clear as well as the state to match, so a test never
        // proceeds while an attempt is still counted as running.
        return waitFor([&] { return view.state() == state && !view.isStarting(); });
    }

    static QString shownError(const RootView &view)
    {
        // Empty when no error view exists.
        return view.errorView() ? view.errorView()->messageLabel()->text() : QString();
    }

    static QString screenshotPath(const QString &name)
    {
        return QDir(QStringLiteral(MOSSLEAF_SCREENSHOT_DIR)).filePath(name);
    }
};

TEST_F(RootViewTest, ProgressPageShowsAtOnceAndOneAttemptRunsAtATime)
{
    // The gate holds the bootstrap inside its attempt, so the progress page and the attempt count
    // can be checked while it runs.
    QSemaphore gate;
    std::atomic<int> attempts = 0;
    RootView view([&] {
        ++attempts;
        gate.acquire();
        return AppEnvironment::bootstrap();
    });
    view.show();
    EXPECT_EQ(view.state(), RootView::State::preparing);
    EXPECT_TRUE(showsPage(view, "progressPage"));
    EXPECT_EQ(view.findChild<QLabel *>("progressLabel")->text(), "Mossleaf를 준비하는 중…");
    EXPECT_GE(view.minimumWidth(), 480);
    EXPECT_GE(view.minimumHeight(), 320);
    ASSERT_TRUE(waitFor([&] { return attempts == 1; }));

    // Showing the window again while the attempt runs starts nothing.
    view.hide();
    view.show();
    QCoreApplication::processEvents();
    view.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(attempts, 1);

    gate.release();
    ASSERT_TRUE(waitForState(view, RootView::State::ready));
    EXPECT_TRUE(showsPage(view, "readyPage"));
    EXPECT_TRUE(view.environment());
    view.hide();
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(attempts, 1);
}

TEST_F(RootViewTest, TheWindowGrowsToTheContentItShowsOnceReady)
{
    RootView view(&AppEnvironment::bootstrap);
    // The content asks for at least 900x600 while the window starts narrower. Once ready, the
    // window must grow to fit the content.
    view.setContentFactory([](std::shared_ptr<AppEnvironment>, QWidget *parent) {
        auto *content = new QWidget(parent);
        content->setMinimumSize(900, 600);
        return content;
    });
    view.show();
    EXPECT_LT(view.width(), 900);
    ASSERT_TRUE(waitForState(view, RootView::State::ready));
    EXPECT_GE(view.width(), 900);
    EXPECT_GE(view.height(), 600);
}

TEST_F(RootViewTest, FailureShowsItsMessageAndRetryShowsProgressAtOnce)
{
    struct Case
    {
        const char *name;
        std::function<void()> fail;
        QString shown;
    };
    const Case cases[] = {
        {"application error", [] { throw AppError::documentCorrupted(); },
         AppError::documentCorrupted().message()},
        {"other error", [] { throw std::runtime_error("disk gone"); },
         failurePrefix + "disk gone" + failureSuffix},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> attempts = 0;
        // The first attempt throws and the second bootstraps normally. An AppError shows its own
        // message, while any other exception is wrapped in the prefix and suffix.
        RootView view([&]() -> std::shared_ptr<AppEnvironment> {
            if (++attempts == 1)
                c.fail();
            return AppEnvironment::bootstrap();
        });
        view.show();
        ASSERT_TRUE(waitForState(view, RootView::State::failed));
        EXPECT_EQ(shownError(view), c.shown);
        EXPECT_EQ(view.errorView()->retryButton()->text(), "다시 시도");
        // Plain text format means the label never interprets the error text as rich text.
        EXPECT_EQ(view.errorView()->messageLabel()->textFormat(), Qt::PlainText);

        // The click switches to the progress page and clears the error synchronously, before the
        // second attempt has finished.
        view.errorView()->retryButton()->click();
        EXPECT_EQ(view.state(), RootView::State::preparing);
        EXPECT_TRUE(showsPage(view, "progressPage"));
        EXPECT_FALSE(view.bootstrapError());
        ASSERT_TRUE(waitForState(view, RootView::State::ready));
        EXPECT_EQ(attempts, 2);
    }
}

TEST_F(RootViewTest, ErrorPageKeepsItsSizesAndFallbackText)
{
    // An empty message falls back to a fixed text, while any other message is shown as it is.
    EXPECT_EQ(BootstrapErrorView::shownMessage(QString()), "알 수 없는 오류가 발생했습니다.");
    EXPECT_EQ(BootstrapErrorView::shownMessage("x"), "x");

    // Forty repeats of the cause give a message that must wrap within a label at most 420 px wide,
    // so the label grows taller than two lines.
    const AppError longError = AppError::databaseFailure(QString("긴 원인 ").repeated(40));
    BootstrapErrorView view(longError, [] {});
    view.show();
    ASSERT_TRUE(waitFor([&] { return view.isVisible(); }));
    EXPECT_GE(view.width(), 480);
    EXPECT_GE(view.height(), 320);
    QLabel *label = view.messageLabel();
    EXPECT_EQ(label->text(), longError.message());
    EXPECT_LE(label->width(), 420);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height());
}

TEST_F(RootViewTest, BrokenDataShowsTheDatabaseFailureUntilRepaired)
{
    const QString folder = QDir(dataHome()).filePath("Mossleaf");
    const QString database = QDir(folder).filePath("Mossleaf.sqlite");
    auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    struct Case
    {
        const char *name;
        std::function<void()> breakData;
        std::function<void()> repair;
    };
    // Each case breaks the data differently. The result must be a database failure message with a
    // non-empty cause, and after the repair a retry must reach ready with the database file
    // present.
    const Case cases[] = {
        {"data folder taken by a file",
         [&] {
             QDir().mkpath(dataHome());
             writeFile(folder, "not a folder");
         },
         [&] { QFile::remove(folder); }},
        {"database of random bytes",
         [&] {
             QDir().mkpath(folder);
             QByteArray noise(64 * 1024, '\0');
             // Seeded with 7, so every run writes the same bytes.
             QRandomGenerator generator(7);
             for (char &byte : noise)
                 byte = char(generator.generate());
             writeFile(database, noise);
         },
         [&] { QDir(folder).removeRecursively(); }},
        {"migration that fails",
         [&] {
             QDir().mkpath(folder);
             auto db = std::make_shared<DatabaseManager>(database);
             // Leaves a note table with an unrelated column, which this case expects the migration
             // to fail on.
             db->execute("CREATE TABLE note (unrelated TEXT);");
         },
         [&] { QDir(folder).removeRecursively(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts with no data folder.
        QDir(folder).removeRecursively();
        c.breakData();
        RootView view;
        view.show();
        ASSERT_TRUE(waitForState(view, RootView::State::failed));
        const QString shown = shownError(view);
        EXPECT_TRUE(shown.startsWith(failurePrefix)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(failureSuffix)) << shown.toStdString();
        EXPECT_GT(shown.size(), failurePrefix.size() + failureSuffix.size());

        c.repair();
        view.errorView()->retryButton()->click();
        ASSERT_TRUE(waitForState(view, RootView::State::ready));
        EXPECT_TRUE(QFile::exists(database));
        // Storage work finishes before the next case removes the folder.
        settleStorage();
    }
}

TEST_F(RootViewTest, WarnsOnceOverTheMainWindowWhenNoOpenAIKeyResolves)
{
    // A keyring service of this test's own, under a unique name, and the saved environment
    // variable restored at the end keep the key cases from leaking into other tests.
    const KeychainService keychain(QStringLiteral("org.mossleaf.test.") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces));
    const LLMUseCase llm(keychain);
    const QByteArray original = qgetenv(LLMUseCase::environmentVariableName);
    struct Case
    {
        const char *name;
        std::optional<QByteArray> variable;
        std::optional<QString> storedKey;
        bool warns;
    };
    // A variable of only blanks counts as no key. A key from either the variable or the keyring
    // item suppresses the warning.
    const Case cases[] = {
        {"no key", std::nullopt, std::nullopt, true},
        {"blank variable", QByteArray(" \t "), std::nullopt, true},
        {"variable", QByteArray("sk-from-the-environment"), std::nullopt, false},
        {"keyring item", std::nullopt, QStringLiteral("sk-from-the-keyring"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.variable)
            qputenv(LLMUseCase::environmentVariableName, *c.variable);
        else
            qunsetenv(LLMUseCase::environmentVariableName);
        if (c.storedKey)
            llm.saveAPIKey(*c.storedKey);
        else
            llm.deleteAPIKey();

        RootView view;
        // The check reads this test's keyring service rather than the default one.
        view.setAPIKeyCheck([keychain] { return LLMUseCase(keychain).hasAPIKey(); });
        QSignalSpy checked(&view, &RootView::apiKeyChecked);
        view.show();
        ASSERT_TRUE(waitForState(view, RootView::State::ready));
        ASSERT_TRUE(waitFor([&] { return checked.size() == 1; }));
        // The signal's argument is true when a key resolved, so it is the inverse of warns.
        EXPECT_EQ(checked.first().first().toBool(), !c.warns);
        QMessageBox *warning = view.missingAPIKeyWarning();
        ASSERT_EQ(warning != nullptr, c.warns);
        if (warning) {
            EXPECT_TRUE(warning->isVisible());
            EXPECT_EQ(warning->windowModality(), Qt::WindowModal);
            EXPECT_EQ(warning->text(), "OpenAI API 키가 없습니다");
            EXPECT_EQ(warning->informativeText(),
                      "AI 기능을 쓰려면 설정 > AI 탭에서 키를 한 번 등록하세요. 등록하면 계속 "
                      "유지됩니다.");
            const QList<QAbstractButton *> buttons = warning->buttons();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons.first()->text(), "확인");
            EXPECT_TRUE(warning->grab().save(screenshotPath("missing-api-key.png")));
            // Clicking the only button closes the warning. After deferred deletes, the view no
            // longer holds it.
            buttons.first()->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(view.missingAPIKeyWarning(), nullptr);
        }
        // Dismissing it checks nothing again.
        settleStorage();
        // Still one check after dismissal and settling, so dismissing the warning never repeats
        // the check.
        EXPECT_EQ(checked.size(), 1);
        EXPECT_EQ(view.missingAPIKeyWarning(), nullptr);
        view.hide();
        settleStorage();
    }
    llm.deleteAPIKey();
    qputenv(LLMUseCase::environmentVariableName, original);
}

TEST_F(RootViewTest, WritesScreenshotsOfTheProgressAndErrorPages)
{
    QSemaphore gate;
    // The attempt throws only after the gate opens, so the progress page is captured while the
    // attempt is still starting, and the view then fails.
    RootView preparing([&]() -> std::shared_ptr<AppEnvironment> {
        gate.acquire();
        throw AppError::documentCorrupted();
    });
    preparing.resize(640, 400);
    preparing.show();
    ASSERT_TRUE(waitFor([&] { return preparing.isStarting() && preparing.isVisible(); }));
    EXPECT_TRUE(preparing.grab().save(screenshotPath("startup-progress.png")));
    gate.release();
    ASSERT_TRUE(waitForState(preparing, RootView::State::failed));

    // A long error text, which shows how the error page wraps it.
    RootView failed([]() -> std::shared_ptr<AppEnvironment> {
        throw std::runtime_error("unable to open database file: /home/user/.local/share/"
                                 "Mossleaf/Mossleaf.sqlite (디스크가 가득 찼습니다)");
    });
    failed.resize(640, 400);
    failed.show();
    ASSERT_TRUE(waitForState(failed, RootView::State::failed));
    // Lets pending layout and paint events run before the grab.
    QCoreApplication::processEvents();
    EXPECT_TRUE(failed.grab().save(screenshotPath("startup-error.png")));
}

} // namespace
