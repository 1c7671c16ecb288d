/*
 * Tests LLMPanelViewModel against a local HTTP server and a recording editor. Each fixture saves
 * settings that point at the server and stores a key in a keyring service of its own, and only
 * then builds the model. A test scripts the server's answer with answerWith, calls send, and waits
 * for isStreaming to turn false. It then checks the error text, the response text, the request
 * body or the commands the editor received.
 */
#include "Features/AI/LLMPanelViewModel.h"
#include "Features/AI/AIClientError.h"

#include "AnswerStream.h"
#include "LocalHttpServer.h"
#include "RecordingPanelEditor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

using namespace mossleaf;

namespace {

class LLMPanelViewModelTest : public testing::Test
{
protected:
    // Clears the environment key so only this fixture's keyring key counts. Settings and key are
    // stored before the model is built, and checkAPIKey runs once so each test starts with the key
    // state known.
    void SetUp() override
    {
        qunsetenv(LLMUseCase::environmentVariableName);
        AISettings settings;
        settings.baseURLString = server.url("/v1").toString();
        AISettingsStore().save(settings);
        keychain.saveString(QStringLiteral("sk-panel"), QLatin1String(LLMUseCase::keychainAccount));
        model = std::make_unique<LLMPanelViewModel>(&editor, LLMUseCase(keychain));
        model->checkAPIKey();
    }
    void TearDown() override
    {
        // Releasing the model drops any request still open, as
        // ReleasingTheModelMidStreamAbortsTheRequest shows; only after that is this test's key
        // removed.
        model.reset();
        keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
    }

    // The server answers with the pieces, a step apart, then ends the answer.
    void answerWith(const QStringList &pieces, int status = 200, const QByteArray &body = {})
    {
        // Writes the head and the raw body at once, then each piece 20 ms after the one before,
        // then the end marker 20 ms after the last piece. For two pieces that means writes at 20
        // and 40 ms and the end and close at 60 ms; with no pieces only the end follows, at 20 ms.
        server.setHandler([=](const LocalHttpServer::Request &,
                              LocalHttpServer::Exchange &exchange) {
            exchange.writeHead(status);
            exchange.write(body);
            int delay = 0;
            for (const QString &piece : pieces)
                exchange.after(delay += 20,
                               [&exchange, piece] { exchange.write(answerEvent(piece) + "\n"); });
            exchange.after(delay + 20, [&exchange] {
                exchange.write("data: [DONE]\n");
                exchange.close();
            });
        });
    }

    bool waitForIdle()
    {
        // Polls for up to ten seconds and returns false if streaming never stops; it returns true
        // at once when send started no stream.
        return QTest::qWaitFor([&] { return !model->isStreaming(); }, 10000);
    }

    QJsonObject lastRequestBody() const
    {
        return QJsonDocument::fromJson(server.requests.last().body).object();
    }
    QString lastUserMessage() const
    {
        // Takes the second entry of messages, the user turn after the system message; needs at
        // least one recorded request.
        return lastRequestBody()
            .value("messages")
            .toArray()[1]
            .toObject()
            .value("content")
            .toString();
    }

    // Ends every answer at once with the end marker, for requests sent before a test sets its own
    // handler.
    LocalHttpServer server{
        [](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
            exchange.respond(200, "data: [DONE]\n");
        }};
    // A fresh UUID per fixture gives every test its own keyring service, so no key passes between
    // tests.
    const KeychainService keychain{QStringLiteral("com.mossleaf.app.test.") +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces)};
    RecordingPanelEditor editor;
    std::unique_ptr<LLMPanelViewModel> model;
};

TEST_F(LLMPanelViewModelTest, SendChecksWhatThereIsToSend)
{
    struct Case
    {
        const char *name;
        AITaskType task;
        AIContextScope scope;
        QString selection;
        QString prompt;
        std::optional<QString> message;
    };
    // A case with a message must fail before any request; a case with nullopt must send exactly
    // one. The prompt of spaces and a line break shows that a whitespace-only prompt counts as
    // blank.
    const Case cases[] = {
        {"nothing selected", AITaskType::summarize, AIContextScope::selectionOnly, "", "",
         "보낼 내용이 없습니다. 텍스트를 선택하거나 범위를 바꿔보세요."},
        {"code scope without a selection", AITaskType::refactorCode, AIContextScope::codeBlockOnly,
         "", "", "보낼 내용이 없습니다. 텍스트를 선택하거나 범위를 바꿔보세요."},
        {"custom with a blank prompt", AITaskType::custom, AIContextScope::selectionOnly, "",
         " \n ", "사용자 정의 프롬프트를 입력하세요."},
        {"custom may send an empty context", AITaskType::custom, AIContextScope::selectionOnly, "",
         "시를 써줘", std::nullopt},
        {"full document ignores the selection", AITaskType::summarize, AIContextScope::fullDocument,
         "", "", std::nullopt},
    };
    editor.document = QStringLiteral("첫 줄\n둘째 줄");
    for (const Case &c : cases) {
        // Reset on each pass, so every case that sends gets an empty answer that ends at once.
        answerWith({});
        model->selectTask(c.task);
        model->setScope(c.scope);
        model->setCustomPrompt(c.prompt);
        editor.selection = c.selection;
        // Counting against the earlier total lets one server serve every case.
        const qsizetype before = server.requests.size();
        model->send();
        EXPECT_TRUE(waitForIdle());
        EXPECT_EQ(model->errorMessage(), c.message) << c.name;
        EXPECT_EQ(server.requests.size(), before + (c.message ? 0 : 1)) << c.name;
    }
    // The last case to send is the full-document one, so its user message carries the whole
    // document even though the selection is empty.
    EXPECT_TRUE(lastUserMessage().contains(QStringLiteral("첫 줄\n둘째 줄")));
}

TEST_F(LLMPanelViewModelTest, TasksSetTheirScopeAndCodeGoesWithItsLanguage)
{
    // Choosing a task sets the scope that belongs to it; a later setScope still overrides it.
    model->selectTask(AITaskType::continueWriting);
    EXPECT_EQ(model->scope(), AIContextScope::fullDocument);
    model->selectTask(AITaskType::explainRustCode);
    EXPECT_EQ(model->scope(), AIContextScope::codeBlockOnly);
    model->setScope(AIContextScope::selectionOnly);
    EXPECT_EQ(model->scope(), AIContextScope::selectionOnly);

    model->setScope(AIContextScope::codeBlockOnly);
    editor.selection = QStringLiteral("fn main() {}");
    editor.language = QStringLiteral("rust");
    answerWith({QStringLiteral("설명")});
    model->send();
    // The streaming flag is already set when send returns, not only when the first piece arrives.
    EXPECT_TRUE(model->isStreaming());
    EXPECT_TRUE(waitForIdle());
    EXPECT_EQ(model->responseText(), QStringLiteral("설명"));
    EXPECT_TRUE(lastUserMessage().contains(QStringLiteral("코드 언어: rust")));
    // The title is not set in this test; it comes from the editor object.
    EXPECT_TRUE(lastUserMessage().contains(QStringLiteral("문서 제목: 회의록")));
    // The estimate is the 12 characters of the selection plus the task's instruction; the language
    // and title lines are not counted.
    EXPECT_EQ(model->estimatedSendLength(), 12 + instruction(AITaskType::explainRustCode).size());
}

TEST_F(LLMPanelViewModelTest, StopKeepsTheTextAndNothingArrivesAfterIt)
{
    editor.selection = QStringLiteral("본문");
    answerWith({"하나", "둘", "셋", "넷"});
    model->send();
    // Waits only until some text has arrived, while more pieces are still due every 20 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->responseText().isEmpty(); }, 10000));
    model->stop();
    const QString kept = model->responseText();
    EXPECT_FALSE(model->isStreaming());
    // 150 ms is long enough for the remaining pieces and the end marker, so an unchanged text
    // shows that none of them was taken in.
    QTest::qWait(150);
    EXPECT_EQ(model->responseText(), kept);
    EXPECT_FALSE(model->errorMessage());
    // Stopping must also close the connection, which the server counts as exactly one client
    // disconnect.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientDisconnects == 1; }, 15000));
}

TEST_F(LLMPanelViewModelTest, ReleasingTheModelMidStreamAbortsTheRequest)
{
    editor.selection = QStringLiteral("본문");
    answerWith({"하나", "둘", "셋"});
    model->send();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->responseText().isEmpty(); }, 10000));
    // Destroying the model without calling stop must still cut the connection.
    model.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientDisconnects == 1; }, 15000));
}

TEST_F(LLMPanelViewModelTest, FailuresShowTheirTextAndBillingAlsoTheAlert)
{
    editor.selection = QStringLiteral("본문");
    // A 429 with a quota body is the billing case: the alert shows together with the error text.
    answerWith({}, 429, "insufficient_quota");
    model->send();
    EXPECT_TRUE(waitForIdle());
    EXPECT_TRUE(model->isShowingBillingAlert());
    EXPECT_EQ(model->errorMessage(), AIClientError::billingRequired().message());
    model->dismissBillingAlert();

    // A 500 gives its own text and leaves the dismissed alert off.
    answerWith({}, 500);
    model->send();
    EXPECT_TRUE(waitForIdle());
    EXPECT_FALSE(model->isShowingBillingAlert());
    EXPECT_EQ(model->errorMessage(), AIClientError::serverError(500).message());

    keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
    // With the key gone, send fails at once without waiting. The missing-key warning follows
    // checkAPIKey, not the failed send.
    model->send();
    EXPECT_EQ(model->errorMessage(), AIClientError::missingAPIKey().message());
    EXPECT_FALSE(model->isShowingMissingKeyWarning());
    model->checkAPIKey();
    EXPECT_TRUE(model->isShowingMissingKeyWarning());
    EXPECT_FALSE(model->hasAPIKey());
}

TEST_F(LLMPanelViewModelTest, ApplyWritesTheAnswerOnlyAfterItsRevisionIsStored)
{
    editor.selection = QStringLiteral("본문");
    answerWith({"새 ", "문장"});
    model->send();
    EXPECT_TRUE(waitForIdle());

    // apply queues the command behind a revision the editor holds. clear runs while the command
    // waits, yet the command must carry the text as it was at the time of apply.
    model->apply(AIApplyAction::replaceSelection);
    model->clear();
    EXPECT_TRUE(editor.commands.isEmpty()) << "the command went before the revision";
    // release(true) reports the revision stored; the short wait lets the queued command run.
    editor.release(true);
    QTest::qWait(10);
    ASSERT_EQ(editor.commands.size(), 1);
    EXPECT_EQ(editor.commands[0].name, "replaceSelectionWithText");
    EXPECT_EQ(editor.commands[0].args, (QVariantMap{{"text", QStringLiteral("새 문장")}}))
        << "the answer as it stood when the action was chosen";
    EXPECT_FALSE(model->lastAppliedAction()) << "a cleared answer shows no badge";

    answerWith({"답"});
    model->send();
    EXPECT_TRUE(waitForIdle());
    model->apply(AIApplyAction::insertAtEnd);
    // release(false) means no revision was stored, so the command is dropped and no badge appears.
    editor.release(false);
    QTest::qWait(10);
    EXPECT_EQ(editor.commands.size(), 1) << "a change without its revision";
    EXPECT_FALSE(model->lastAppliedAction());

    model->apply(AIApplyAction::insertAtEnd);
    editor.release(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->lastAppliedAction().has_value(); }, 1000));
    EXPECT_EQ(model->lastAppliedAction(), AIApplyAction::insertAtEnd);

    // The note's title follows the selected task, here translate, and its body is the current
    // answer. The note is created at once, while the badge waits for the editor's release.
    model->selectTask(AITaskType::translate);
    model->apply(AIApplyAction::newNote);
    ASSERT_EQ(editor.createdNotes.size(), 1);
    EXPECT_EQ(editor.createdNotes[0],
              std::make_pair(QStringLiteral("번역 결과"), QStringLiteral("답")));
    EXPECT_EQ(editor.waiting.size(), 1) << "a new note takes no revision";
    editor.release(true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return model->lastAppliedAction() == AIApplyAction::newNote; }, 1000));

    // After clear the answer is empty, so apply queues nothing in the editor.
    model->clear();
    model->apply(AIApplyAction::insertAtEnd);
    EXPECT_TRUE(editor.waiting.isEmpty()) << "an empty answer took a revision";
}

TEST_F(LLMPanelViewModelTest, CopyAndBillingPageGoThroughTheirSeams)
{
    QString copied;
    QUrl opened;
    // The clipboard and URL opener are injected, so nothing reaches the system clipboard or
    // browser.
    model->setClipboard([&](const QString &text) { copied = text; });
    model->setUrlOpener([&](const QUrl &url) {
        opened = url;
        return true;
    });
    editor.selection = QStringLiteral("본문");
    answerWith({"복사할 답"});
    model->send();
    EXPECT_TRUE(waitForIdle());
    model->copyResponse();
    EXPECT_EQ(copied, QStringLiteral("복사할 답"));
    // Only the https scheme and the path are checked; the host is not.
    model->openBillingPage();
    EXPECT_EQ(opened.scheme(), "https");
    EXPECT_EQ(opened.path(), "/settings/organization/billing/overview");
}

} // namespace
