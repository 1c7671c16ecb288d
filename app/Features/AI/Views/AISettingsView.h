#pragma once

#include "Features/AI/AISettings.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QProgressBar;
class QMessageBox;

namespace mossleaf {

class AISettingsViewModel;
class SymbolLabel;
class StepperField;

// The AI tab of Settings: provider, API key, model, request settings, the standing instruction
// and the connection test. Every change is stored at once; there is no OK button.
class AISettingsView : public QWidget
{
    Q_OBJECT

public:
    explicit AISettingsView(AISettingsViewModel *viewModel, QWidget *parent = nullptr);

private:
    QWidget *makeProviderSection();
    QWidget *makeKeySection();
    QWidget *makeModelSection();
    QWidget *makeRequestSection();
    QWidget *makeInstructionSection();
    QWidget *makeTestSection();
    QWidget *makeKeyEntryRow();
    // Shows the view model's state; writes nothing back.
    void refresh();
    void editSettings(const std::function<void(AISettings &)> &edit);

    AISettingsViewModel *m_viewModel;
    bool m_refreshing = false;

    QComboBox *m_provider = nullptr;
    QComboBox *m_authenticationMode = nullptr;
    QLabel *m_maskedKey = nullptr;
    SymbolLabel *m_keySource = nullptr;
    QWidget *m_keyStatusRow = nullptr;
    QLabel *m_keyCaption = nullptr;
    SymbolLabel *m_noKeyNotice = nullptr;
    QPushButton *m_deleteKey = nullptr;
    QWidget *m_keyEntryRow = nullptr;
    QLineEdit *m_keyInput = nullptr;
    QPushButton *m_registerKey = nullptr;
    QLineEdit *m_modelID = nullptr;
    QLineEdit *m_baseURL = nullptr;
    StepperField *m_timeout = nullptr;
    QSlider *m_temperature = nullptr;
    QLabel *m_temperatureText = nullptr;
    StepperField *m_maxOutputTokens = nullptr;
    QPlainTextEdit *m_instruction = nullptr;
    QPushButton *m_testButton = nullptr;
    QProgressBar *m_testProgress = nullptr;
    SymbolLabel *m_testResult = nullptr;
    QLabel *m_testHint = nullptr;
    QMessageBox *m_errorAlert = nullptr;
};

} // namespace mossleaf
