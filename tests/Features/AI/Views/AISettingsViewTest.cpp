/*
 * Drives the AI settings tab through its widgets. It covers the key section with no key, with an
 * environment key and with a keyring key; the alert for a blank key submitted with Return; each
 * control saving its change at once; and the connection test against a local HTTP server. Every
 * view gets a fresh AISettingsViewModel over a keychain service whose name has a random suffix.
 * TearDown removes the stored key and the environment variable.
 */
#include "Features/AI/Views/AISettingsView.h"
#include "Features/AI/AISettingsViewModel.h"
#include "Features/AI/Views/StepperField.h"

#include "LocalHttpServer.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

class AISettingsViewTest : public testing::Test
{
protected:
    // Cleared so that a key in the runner's environment cannot spoil the no-key expectations.
    void SetUp() override { qunsetenv(LLMUseCase::environmentVariableName); }
    void TearDown() override
    {
        keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
        qunsetenv(LLMUseCase::environmentVariableName);
    }

    // Each call replaces the model, so a view shown after the environment or keychain changes
    // reads the current state. The model must outlive the returned view, which holds its raw
    // pointer.
    std::unique_ptr<AISettingsView> show()
    {
        model = std::make_unique<AISettingsViewModel>(LLMUseCase(keychain));
        auto view = std::make_unique<AISettingsView>(model.get());
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    static QPushButton *button(QWidget *view, const QString &text)
    {
        for (QPushButton *candidate : view->findChildren<QPushButton *>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // Only labels visible within the view count, so hidden parts of the key section produce no
    // match.
    static bool showsText(QWidget *view, const QString &text)
    {
        for (QLabel *label : view->findChildren<QLabel *>()) {
            if (label->isVisibleTo(view) && label->text() == text)
                return true;
        }
        return false;
    }

    int saves() const { return savedValues; }

    void screenshot(QWidget *view, const QString &name)
    {
        QDir().mkpath(MOSSLEAF_SCREENSHOT_DIR);
        view->grab().save(QStringLiteral(MOSSLEAF_SCREENSHOT_DIR "/ai-settings-%1.png").arg(name));
    }

    const KeychainService keychain{QStringLiteral("com.mossleaf.app.test.") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces)};
    std::unique_ptr<AISettingsViewModel> model;
    int savedValues = 0;
};

TEST_F(AISettingsViewTest, TheKeySectionFollowsWhereTheKeyComesFrom)
{
    {
        auto view = show();
        EXPECT_TRUE(showsText(view.get(), "등록된 API 키가 없습니다"));
        EXPECT_TRUE(showsText(view.get(), "연결 테스트를 하려면 먼저 위에서 API 키를 등록하세요."));
        EXPECT_FALSE(button(view.get(), "키 등록")->isEnabled());
        EXPECT_FALSE(button(view.get(), "연결 테스트")->isEnabled());
        // The delete button exists but stays hidden while the keyring holds nothing.
        EXPECT_FALSE(button(view.get(), "키 삭제")->isVisibleTo(view.get()));
        screenshot(view.get(), "no-key");
    }
    qputenv(LLMUseCase::environmentVariableName, "sk-environment-key-1234");
    {
        auto view = show();
        EXPECT_TRUE(showsText(view.get(), "환경 변수로 등록됨"));
        // The mask keeps the first four and last four characters and shows one bullet per hidden
        // character. The 23-character key gives 4 characters, 15 bullets and 4 characters.
        EXPECT_TRUE(showsText(view.get(), "sk-e•••••••••••••••1234"));
        // An environment key can't be deleted from the tab. The input stays visible so a keyring
        // key can be registered on top of it.
        EXPECT_FALSE(button(view.get(), "키 삭제")->isVisibleTo(view.get()));
        EXPECT_TRUE(view->findChild<QLineEdit *>()->isVisibleTo(view.get()));
        screenshot(view.get(), "environment-key");

        auto *input = view->findChild<QLineEdit *>();
        QTest::keyClicks(input, QStringLiteral("  sk-keyring-key-000000  "));
        EXPECT_TRUE(button(view.get(), "키 등록")->isEnabled());
        QTest::mouseClick(button(view.get(), "키 등록"), Qt::LeftButton);
        // A stored keyring key takes precedence over the environment key. Once it is stored, the
        // input hides and deletion becomes possible.
        EXPECT_TRUE(showsText(view.get(), "키링에 고정됨"));
        EXPECT_TRUE(button(view.get(), "키 삭제")->isVisibleTo(view.get()));
        EXPECT_FALSE(input->isVisibleTo(view.get()));
        screenshot(view.get(), "keyring-key");

        QTest::mouseClick(button(view.get(), "키 삭제"), Qt::LeftButton);
        // Deleting the keyring key falls back to the environment key, which is still set.
        EXPECT_TRUE(showsText(view.get(), "환경 변수로 등록됨"));
    }
}

TEST_F(AISettingsViewTest, ReturnOnABlankKeyShowsTheErrorAlert)
{
    auto view = show();
    auto *input = view->findChild<QLineEdit *>();
    QTest::keyClicks(input, QStringLiteral("   "));
    // Return submits even though the button is disabled, and that raises the modal error alert
    // instead of storing anything.
    EXPECT_FALSE(button(view.get(), "키 등록")->isEnabled());
    QTest::keyClick(input, Qt::Key_Return);
    auto *alert = view->findChild<QMessageBox *>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), "오류");
    EXPECT_EQ(alert->text(),
              QStringLiteral("OpenAI API 키가 설정되어 있지 않습니다. 설정 > AI 탭에서 "
                             "입력하세요."));
    // Dismissing the alert clears the model's error, and the blank text is left in the input.
    alert->reject();
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(input->text(), "   ");
}

TEST_F(AISettingsViewTest, ControlsStoreEachChangeAndShowStoredValuesAsTheyAre)
{
    AISettings stored;
    stored.timeoutSeconds = 5;
    stored.temperature = 2;
    stored.maxOutputTokens = 9000;
    stored.authenticationMode = AIAuthenticationMode::backendProxy;
    AISettingsStore().save(stored);
    // The raw stored bytes are compared after the tab is shown, so loading values into the
    // controls must not write anything back.
    const QByteArray before = QSettings().value(AISettingsStore::storageKey).toByteArray();

    auto view = show();
    EXPECT_EQ(QSettings().value(AISettingsStore::storageKey).toByteArray(), before)
        << "showing the tab stored something";
    EXPECT_TRUE(showsText(view.get(), "5초"));
    EXPECT_TRUE(showsText(view.get(), "2.0"));
    EXPECT_TRUE(showsText(view.get(), "9000 토큰"));

    const QList<StepperField *> steppers = view->findChildren<StepperField *>();
    ASSERT_EQ(steppers.size(), 2);
    // The last tool button of a stepper increments and the first decrements. The timeout goes from
    // 5 to 15, and only that field is rewritten, so the tokens stay at 9000.
    QTest::mouseClick(steppers[0]->findChildren<QToolButton *>().last(), Qt::LeftButton);
    EXPECT_EQ(AISettingsStore().load().timeoutSeconds, 15);
    EXPECT_EQ(AISettingsStore().load().maxOutputTokens, 9000) << "an untouched value was clamped";
    // At 9000 the token stepper's increment is disabled, and one decrement lands on 8192.
    EXPECT_FALSE(steppers[1]->findChildren<QToolButton *>().last()->isEnabled());
    QTest::mouseClick(steppers[1]->findChildren<QToolButton *>().first(), Qt::LeftButton);
    EXPECT_EQ(AISettingsStore().load().maxOutputTokens, 8192);

    // The second line edit holds the model ID, and the first is the key input. Typing X appends to
    // the ID already shown.
    auto *model = view->findChildren<QLineEdit *>()[1];
    QTest::keyClick(model, Qt::Key_X);
    EXPECT_EQ(AISettingsStore().load().modelID, "gpt-4o-minix");
    // The slider works in tenths: position 3 stores 0.3, and the label shows "0.3".
    view->findChild<QSlider *>()->setValue(3);
    EXPECT_EQ(AISettingsStore().load().temperature, 0.3);
    EXPECT_TRUE(showsText(view.get(), "0.3"));
    view->findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("짧게"));
    EXPECT_EQ(AISettingsStore().load().systemInstruction, QStringLiteral("짧게"));
    EXPECT_EQ(AISettingsStore().load().authenticationMode, AIAuthenticationMode::backendProxy);
}

TEST_F(AISettingsViewTest, TheConnectionTestShowsItsOutcome)
{
    // Only the exact bearer token of the good key gets 200; any other key gets 401.
    LocalHttpServer server([](const LocalHttpServer::Request &request,
                              LocalHttpServer::Exchange &exchange) {
        const bool good = request.headers.value("authorization") == "Bearer sk-good-key-0000000000";
        exchange.respond(good ? 200 : 401, "{}");
    });
    AISettings settings;
    settings.baseURLString = server.url("/v1").toString();
    AISettingsStore().save(settings);
    keychain.saveString(QStringLiteral("sk-good-key-0000000000"),
                        QLatin1String(LLMUseCase::keychainAccount));
    auto view = show();
    QPushButton *test = button(view.get(), "연결 테스트");
    QTest::mouseClick(test, Qt::LeftButton);
    // Right after the click, the model reports that the test is running and the button is
    // disabled. The test waits up to 10 seconds for the run to end.
    EXPECT_TRUE(model->isTestingConnection());
    EXPECT_FALSE(test->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->isTestingConnection(); }, 10000));
    EXPECT_TRUE(showsText(view.get(), "연결에 성공했습니다."));
    screenshot(view.get(), "test-succeeded");

    // The entry is replaced without showing the view again, so the key is read anew for each run.
    // The 401 maps to the invalid-key message, and testSucceeded is false rather than empty.
    keychain.saveString(QStringLiteral("sk-wrong"), QLatin1String(LLMUseCase::keychainAccount));
    QTest::mouseClick(test, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->isTestingConnection(); }, 10000));
    EXPECT_TRUE(
        showsText(view.get(), "API 키가 유효하지 않습니다. 설정에서 키를 다시 확인하세요."));
    EXPECT_EQ(model->testSucceeded(), false);
}

} // namespace
