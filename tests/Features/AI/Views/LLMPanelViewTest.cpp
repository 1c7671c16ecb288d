/*
 * Drives the AI panel with a view model built over a RecordingPanelEditor and a keychain service
 * from throwawayKeychain, with requests answered by a local HTTP server. One test checks the
 * missing-key notice and alert. The other sends a request with Return, watches the answer arrive,
 * checks the controls offered during streaming and stops the stream with Escape.
 */
#include "Features/AI/Views/LLMPanelView.h"
#include "Features/AI/LLMPanelViewModel.h"

#include "LocalAIService.h"
#include "LocalHttpServer.h"
#include "RecordingPanelEditor.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

class LLMPanelViewTest : public testing::Test
{
protected:
    void SetUp() override { useLocalService(server); }
    void TearDown() override
    {
        // The view is destroyed first because it holds a raw pointer to the model.
        view.reset();
        model.reset();
        keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
    }

    // The view is sized to LLMPanelView::panelWidth so that layout and screenshots use that width;
    // the height of 640 only needs to fit the controls.
    void show()
    {
        model = std::make_unique<LLMPanelViewModel>(&editor, LLMUseCase(keychain));
        view = std::make_unique<LLMPanelView>(model.get());
        view->resize(LLMPanelView::panelWidth, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Unlike the settings test, a hidden button doesn't count here, so a null result means no
    // visible button has that text.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *candidate : view->findChildren<QPushButton *>()) {
            if (candidate->text() == text && candidate->isVisibleTo(view.get()))
                return candidate;
        }
        return nullptr;
    }

    // The custom prompt's editor, or with readOnly the answer's view.
    QPlainTextEdit *textArea(bool readOnly) const
    {
        for (QPlainTextEdit *candidate : view->findChildren<QPlainTextEdit *>()) {
            if (candidate->isReadOnly() == readOnly)
                return candidate;
        }
        return nullptr;
    }

    bool showsText(const QString &text) const
    {
        for (QLabel *label : view->findChildren<QLabel *>()) {
            if (label->isVisibleTo(view.get()) && label->text() == text)
                return true;
        }
        return false;
    }

    void screenshot(const QString &name)
    {
        QDir().mkpath(MOSSLEAF_SCREENSHOT_DIR);
        view->grab().save(QStringLiteral(MOSSLEAF_SCREENSHOT_DIR "/ai-panel-%1.png").arg(name));
    }

    // The handler writes one SSE data line with a content delta and nothing after it, so the panel
    // is still streaming when the answer text shows up.
    LocalHttpServer server{[](const LocalHttpServer::Request &,
                              LocalHttpServer::Exchange &exchange) {
        exchange.writeHead(200);
        exchange.write("data: {\"choices\":[{\"delta\":{\"content\":\"회의 결과를 세 줄로 요약하면 "
                       "다음과 같습니다.\"}}]}\n");
    }};
    const KeychainService keychain = throwawayKeychain();
    RecordingPanelEditor editor;
    std::unique_ptr<LLMPanelViewModel> model;
    std::unique_ptr<LLMPanelView> view;
};

TEST_F(LLMPanelViewTest, WithoutAKeyOnlyTheNoticeAndTheAlert)
{
    show();
    EXPECT_TRUE(showsText("OpenAI API 키가 설정되어 있지 않습니다."));
    EXPECT_FALSE(button("전송"));
    // Without a key, the panel opens its alert as soon as it is shown. Rejecting the alert clears
    // the model's warning flag.
    auto *alert = view->findChild<QMessageBox *>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), "OpenAI API 키가 없습니다");
    screenshot("no-key");
    alert->reject();
    EXPECT_FALSE(model->isShowingMissingKeyWarning());
}

TEST_F(LLMPanelViewTest, StreamingTurnsSendIntoStopAndOffersTheAnswer)
{
    keychain.saveString(QStringLiteral("sk-view"), QLatin1String(LLMUseCase::keychainAccount));
    editor.selection = QStringLiteral("오늘 회의에서 일정과 예산을 정했다.");
    show();
    EXPECT_EQ(textArea(true)->placeholderText(), "응답이 여기에 표시됩니다.");
    EXPECT_TRUE(textArea(true)->toPlainText().isEmpty());
    // The label is matched against the model's own estimate, so the test doesn't fix how the
    // length is counted.
    EXPECT_TRUE(showsText(QStringLiteral("전송 예상 %1자").arg(model->estimatedSendLength())));
    EXPECT_FALSE(textArea(false)->isVisibleTo(view.get()));
    auto *tasks = view->findChild<QComboBox *>();
    tasks->setCurrentIndex(tasks->count() - 1);
    // setCurrentIndex doesn't emit activated, which Qt fires only for a user's choice, so the
    // signal is emitted by hand. Choosing the last task reveals the custom prompt editor.
    Q_EMIT tasks->activated(tasks->count() - 1);
    EXPECT_TRUE(textArea(false)->isVisibleTo(view.get()));
    tasks->setCurrentIndex(0);
    Q_EMIT tasks->activated(0);

    // Return on the panel sends the request. Once text arrives, send has turned into stop and
    // retry is absent, while copy and the four-entry apply menu are already offered.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(model->isStreaming());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->responseText().isEmpty(); }, 10000));
    ASSERT_TRUE(button("중지"));
    EXPECT_FALSE(button("재시도"));
    EXPECT_TRUE(button("복사"));
    QToolButton *apply = nullptr;
    for (QToolButton *candidate : view->findChildren<QToolButton *>()) {
        if (candidate->text() == "적용")
            apply = candidate;
    }
    ASSERT_TRUE(apply);
    QStringList entries;
    for (QAction *action : apply->menu()->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, (QStringList{"선택 영역 교체", "선택 영역 아래 삽입", "문서 끝에 삽입",
                                    "새 메모로 생성"}));
    screenshot("streaming");

    // Escape stops the stream. The whole received answer stays shown, and send, retry and
    // clear-answer buttons appear.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(model->isStreaming());
    EXPECT_EQ(textArea(true)->toPlainText(), model->responseText()) << "the whole answer shown";
    EXPECT_TRUE(button("전송"));
    EXPECT_TRUE(button("재시도"));
    EXPECT_TRUE(button("응답 지우기"));
}

} // namespace
