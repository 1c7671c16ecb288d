#pragma once

#include "Features/AI/AISettings.h"
#include "Features/AI/APIKeySource.h"
#include "Features/AI/LLMUseCase.h"

#include <QObject>
#include <QString>
#include <optional>

namespace mossleaf {

// The state behind the AI tab of Settings: the settings the tab edits, the key state, the key
// entry and the connection test. Lives on the GUI thread; every change is announced by changed().
class AISettingsViewModel : public QObject
{
    Q_OBJECT

public:
    explicit AISettingsViewModel(LLMUseCase llmUseCase, QObject *parent = nullptr);

    const AISettings &settings() const { return m_settings; }
    // Only changes the copy; saveSettings() stores it.
    void setSettings(const AISettings &settings);
    bool hasAPIKey() const { return m_hasAPIKey; }
    const std::optional<QString> &maskedKey() const { return m_maskedKey; }
    APIKeySource apiKeySource() const { return m_apiKeySource; }
    const QString &apiKeyInput() const { return m_apiKeyInput; }
    void setAPIKeyInput(const QString &text);
    bool isTestingConnection() const { return m_isTestingConnection; }
    const std::optional<QString> &testResultMessage() const { return m_testResultMessage; }
    const std::optional<bool> &testSucceeded() const { return m_testSucceeded; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    void clearErrorMessage();

    void saveSettings();
    void registerAPIKey();
    void refreshAPIKeyStatus();
    void deleteAPIKey();
    // Saves the settings first, so the test sees them as edited; never fails towards the caller.
    void testConnection();

Q_SIGNALS:
    void changed();

private:
    LLMUseCase m_llmUseCase;
    AISettings m_settings;
    bool m_hasAPIKey = false;
    std::optional<QString> m_maskedKey;
    APIKeySource m_apiKeySource = APIKeySource::none;
    QString m_apiKeyInput;
    bool m_isTestingConnection = false;
    std::optional<QString> m_testResultMessage;
    std::optional<bool> m_testSucceeded;
    std::optional<QString> m_errorMessage;
};

} // namespace mossleaf
