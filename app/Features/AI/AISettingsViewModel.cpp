/*
 * Keeps the AI tab's editable copy of the settings and a cached snapshot of the key state, both
 * filled from the use case at construction. Registering and deleting a key go through the use
 * case: a thrown error becomes errorMessage, and on success the key state is read again through
 * refreshAPIKeyStatus(). testConnection() stores the settings first, then waits on the use case's
 * future and records either success or the error text.
 */
#include "Features/AI/AISettingsViewModel.h"

#include "Services/StorageExecutor.h"

#include <QFuture>

namespace mossleaf {

AISettingsViewModel::AISettingsViewModel(LLMUseCase llmUseCase, QObject *parent)
    : QObject(parent), m_llmUseCase(std::move(llmUseCase)), m_settings(m_llmUseCase.loadSettings())
{
    m_hasAPIKey = m_llmUseCase.hasAPIKey();
    m_maskedKey = m_llmUseCase.maskedAPIKey();
    m_apiKeySource = m_llmUseCase.apiKeySource();
}

void AISettingsViewModel::setSettings(const AISettings &settings)
{
    m_settings = settings;
    Q_EMIT changed();
}

void AISettingsViewModel::setAPIKeyInput(const QString &text)
{
    m_apiKeyInput = text;
    Q_EMIT changed();
}

void AISettingsViewModel::clearErrorMessage()
{
    m_errorMessage.reset();
    Q_EMIT changed();
}

void AISettingsViewModel::saveSettings()
{
    m_llmUseCase.saveSettings(m_settings);
}

void AISettingsViewModel::registerAPIKey()
{
    try {
        m_llmUseCase.saveAPIKey(m_apiKeyInput);
    } catch (...) {
        // Any exception becomes a message text, and the method returns here, so the typed input is
        // kept for the user to correct and the key state is not read again.
        m_errorMessage = StorageExecutor::messageFor(std::current_exception());
        Q_EMIT changed();
        return;
    }
    m_apiKeyInput.clear();
    refreshAPIKeyStatus();
}

void AISettingsViewModel::refreshAPIKeyStatus()
{
    m_hasAPIKey = m_llmUseCase.hasAPIKey();
    m_maskedKey = m_llmUseCase.maskedAPIKey();
    m_apiKeySource = m_llmUseCase.apiKeySource();
    Q_EMIT changed();
}

void AISettingsViewModel::deleteAPIKey()
{
    try {
        m_llmUseCase.deleteAPIKey();
    } catch (...) {
        m_errorMessage = StorageExecutor::messageFor(std::current_exception());
        Q_EMIT changed();
        return;
    }
    refreshAPIKeyStatus();
}

void AISettingsViewModel::testConnection()
{
    m_isTestingConnection = true;
    m_testResultMessage.reset();
    m_testSucceeded.reset();
    Q_EMIT changed();
    saveSettings();
    // The continuation runs on this object's thread because its context is this. waitForFinished()
    // rethrows the future's exception, so a failed test reaches the catch branch.
    m_llmUseCase.testConnection().then(this, [this](QFuture<void> finished) {
        try {
            finished.waitForFinished();
            m_testSucceeded = true;
            m_testResultMessage = QStringLiteral("연결에 성공했습니다.");
        } catch (...) {
            m_testSucceeded = false;
            m_testResultMessage = StorageExecutor::messageFor(std::current_exception());
        }
        m_isTestingConnection = false;
        Q_EMIT changed();
    });
}

} // namespace mossleaf
