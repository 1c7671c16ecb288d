#pragma once

#include "Features/AI/EditorViewModelAIPanelEditor.h"
#include "Features/AI/LLMPanelViewModel.h"

#include "../Editor/State/PaneTestSupport.h"
#include "LocalAIService.h"
#include "LocalHttpServer.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace mossleaf {

// The AI panel over a real pane on a real database, with its key in the keyring and its answers
// ("고친 문장", in two pieces) served locally.
class AIPanelPaneTest : public PaneTest
{
protected:
    void SetUp() override
    {
        useLocalService(server);
        keychain.saveString(QStringLiteral("sk-pane"), QLatin1String(LLMUseCase::keychainAccount));
    }
    void TearDown() override
    {
        panel.reset();
        editor.reset();
        keychain.remove(QLatin1String(LLMUseCase::keychainAccount));
        PaneTest::TearDown();
    }

    void attachPanel(EditorViewModel &pane)
    {
        editor = std::make_unique<EditorViewModelAIPanelEditor>(pane);
        panel = std::make_unique<LLMPanelViewModel>(editor.get(), LLMUseCase(keychain));
        panel->checkAPIKey();
    }

    // Sends and waits until the answer has arrived whole.
    void receiveAnswer()
    {
        panel->send();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isStreaming(); }, 10000));
        ASSERT_EQ(panel->responseText(), QStringLiteral("고친 문장"));
    }

    bool isDone() const { return panel->lastAppliedAction().has_value(); }

    LocalHttpServer server{
        [](const LocalHttpServer::Request &, LocalHttpServer::Exchange &exchange) {
            exchange.respond(200, answerEvent(QStringLiteral("고친 ")) + "\n" +
                                      answerEvent(QStringLiteral("문장")) + "\ndata: [DONE]\n");
        }};
    const KeychainService keychain = throwawayKeychain();
    std::unique_ptr<EditorViewModelAIPanelEditor> editor;
    std::unique_ptr<LLMPanelViewModel> panel;
};

} // namespace mossleaf
