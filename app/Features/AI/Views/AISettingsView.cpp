/*
 * Builds the fixed-size, scrolling AI settings form and keeps it in step with an
 * AISettingsViewModel. Widget edits go through editSettings, which copies the view model's
 * settings and applies one change. It stores and saves them only when something actually changed.
 * Key entry, key deletion and the connection test call the view model directly. Every changed
 * signal runs refresh, which rewrites every widget from the view model while m_refreshing
 * suppresses the edits those writes would trigger; at the end, refresh opens a single error dialog
 * when the view model holds an error.
 */
#include "Features/AI/Views/AISettingsView.h"

#include "Features/AI/AISettingsViewModel.h"
#include "Features/AI/Views/StepperField.h"
#include "Features/AI/Views/SymbolLabel.h"
#include "Features/Common/Views/CaptionFont.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace mossleaf {

namespace {

const QColor green(0x34, 0xc7, 0x59);
const QColor orange(0xff, 0x95, 0x00);
const QColor red(0xff, 0x3b, 0x30);

QLabel *caption(const QString &text, QWidget *parent, const QColor &color = QColor())
{
    // Plain text, wrapped and in the caption font. Without a colour, the label takes the palette's
    // placeholder colour.
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(captionFont(label->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     color.isValid() ? color : palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

QString wholeSeconds(double seconds)
{
    // Non-finite values and magnitudes beyond the qint64 range show a dash, since the cast is
    // undefined for them. Other values are truncated toward zero, so 29.9 shows as 29.
    if (!std::isfinite(seconds) || std::abs(seconds) >= 9.2e18)
        return QStringLiteral("–초");
    return QString::number(qint64(seconds)) + QStringLiteral("초");
}

} // namespace

AISettingsView::AISettingsView(AISettingsViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setFixedSize(480, 560);
    // The form keeps its natural height inside the fixed frame and scrolls when it is taller.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(makeProviderSection());
    layout->addWidget(makeKeySection());
    layout->addWidget(makeModelSection());
    layout->addWidget(makeRequestSection());
    layout->addWidget(makeInstructionSection());
    layout->addWidget(makeTestSection());
    layout->addStretch(1);
    // Connected before the first refresh, so the form follows later view-model changes as well as
    // the initial state.
    connect(m_viewModel, &AISettingsViewModel::changed, this, &AISettingsView::refresh);
    refresh();
}

void AISettingsView::editSettings(const std::function<void(AISettings &)> &edit)
{
    // Without this check, widget signals fired by refresh itself would write the displayed values
    // back and save them.
    if (m_refreshing)
        return;
    AISettings settings = m_viewModel->settings();
    edit(settings);
    // Skips saving when the edit leaves the settings equal, as when the current provider is
    // selected again.
    if (settings == m_viewModel->settings())
        return;
    // Each change is stored and saved at once; there is no separate apply step.
    m_viewModel->setSettings(settings);
    m_viewModel->saveSettings();
}

QWidget *AISettingsView::makeProviderSection()
{
    auto *box = new QGroupBox(QStringLiteral("Provider"), this);
    auto *form = new QFormLayout(box);
    m_provider = new QComboBox(box);
    for (const AIProvider provider : allAIProviders())
        m_provider->addItem(title(provider), int(provider));
    // activated fires only for a selection made by the user, not for setCurrentIndex in refresh.
    connect(m_provider, &QComboBox::activated, this, [this](int index) {
        editSettings([&](AISettings &settings) {
            settings.provider = AIProvider(m_provider->itemData(index).toInt());
        });
    });
    form->addRow(QStringLiteral("API Provider"), m_provider);
    m_authenticationMode = new QComboBox(box);
    m_authenticationMode->addItem(QStringLiteral("개인 API 키(BYOK)"),
                                  int(AIAuthenticationMode::bringYourOwnKey));
    m_authenticationMode->addItem(QStringLiteral("백엔드 프록시 (준비 중)"),
                                  int(AIAuthenticationMode::backendProxy));
    // The combo only displays the mode. It can't be changed here, and no handler writes it back.
    m_authenticationMode->setEnabled(false);
    m_authenticationMode->setToolTip(
        QStringLiteral("백엔드 프록시 모드는 아직 서버가 없어 비활성화되어 있습니다."));
    form->addRow(QStringLiteral("인증 방식"), m_authenticationMode);
    return box;
}

QWidget *AISettingsView::makeKeySection()
{
    auto *box = new QGroupBox(QStringLiteral("API 키"), this);
    auto *column = new QVBoxLayout(box);

    // This row is shown only when a key resolves; otherwise the no-key notice takes its place.
    m_keyStatusRow = new QWidget(box);
    auto *status = new QHBoxLayout(m_keyStatusRow);
    status->setContentsMargins(0, 0, 0, 0);
    m_maskedKey = new QLabel(m_keyStatusRow);
    m_maskedKey->setTextFormat(Qt::PlainText);
    m_maskedKey->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_keySource = new SymbolLabel(m_keyStatusRow);
    status->addWidget(m_maskedKey);
    status->addStretch(1);
    status->addWidget(m_keySource);
    column->addWidget(m_keyStatusRow);

    m_noKeyNotice = new SymbolLabel(box);
    m_noKeyNotice->set(QStringLiteral("exclamationmark.triangle.fill"),
                       QStringLiteral("등록된 API 키가 없습니다"), orange);
    column->addWidget(m_noKeyNotice);

    m_keyCaption = caption(QString(), box);
    column->addWidget(m_keyCaption);
    m_deleteKey = new QPushButton(QStringLiteral("키 삭제"), box);
    connect(m_deleteKey, &QPushButton::clicked, m_viewModel, &AISettingsViewModel::deleteAPIKey);
    column->addWidget(m_deleteKey, 0, Qt::AlignLeft);
    m_keyEntryRow = makeKeyEntryRow();
    column->addWidget(m_keyEntryRow);
    return box;
}

QWidget *AISettingsView::makeKeyEntryRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_keyInput = new QLineEdit(row);
    m_keyInput->setEchoMode(QLineEdit::Password);
    m_keyInput->setPlaceholderText(QStringLiteral("sk-..."));
    m_registerKey = new QPushButton(QStringLiteral("키 등록"), row);
    layout->addWidget(m_keyInput, 1);
    layout->addWidget(m_registerKey);
    // textEdited reports only typing, so refresh's setText does not echo back into the view model.
    connect(m_keyInput, &QLineEdit::textEdited, m_viewModel, &AISettingsViewModel::setAPIKeyInput);
    connect(m_keyInput, &QLineEdit::returnPressed, m_viewModel,
            &AISettingsViewModel::registerAPIKey);
    connect(m_registerKey, &QPushButton::clicked, m_viewModel,
            &AISettingsViewModel::registerAPIKey);
    return row;
}

QWidget *AISettingsView::makeModelSection()
{
    auto *box = new QGroupBox(QStringLiteral("모델"), this);
    auto *form = new QFormLayout(box);
    m_modelID = new QLineEdit(box);
    m_baseURL = new QLineEdit(box);
    form->addRow(QStringLiteral("모델 ID"), m_modelID);
    form->addRow(QStringLiteral("API Base URL"), m_baseURL);
    // Every keystroke saves through editSettings, and pressing Return below saves once more.
    connect(m_modelID, &QLineEdit::textEdited, this, [this](const QString &text) {
        editSettings([&](AISettings &settings) { settings.modelID = text; });
    });
    connect(m_baseURL, &QLineEdit::textEdited, this, [this](const QString &text) {
        editSettings([&](AISettings &settings) { settings.baseURLString = text; });
    });
    for (QLineEdit *field : {m_modelID, m_baseURL})
        connect(field, &QLineEdit::returnPressed, m_viewModel, &AISettingsViewModel::saveSettings);
    return box;
}

QWidget *AISettingsView::makeRequestSection()
{
    auto *box = new QGroupBox(QStringLiteral("요청 설정"), this);
    auto *form = new QFormLayout(box);
    m_timeout = new StepperField(10, 300, 10, wholeSeconds, box);
    connect(m_timeout, &StepperField::valueStepped, this, [this](double seconds) {
        editSettings([&](AISettings &settings) { settings.timeoutSeconds = seconds; });
    });
    form->addRow(QStringLiteral("Timeout"), m_timeout);

    auto *temperatureRow = new QWidget(box);
    auto *temperatureLayout = new QHBoxLayout(temperatureRow);
    temperatureLayout->setContentsMargins(0, 0, 0, 0);
    m_temperature = new QSlider(Qt::Horizontal, temperatureRow);
    // The slider works in tenths: 0 to 20 maps to a temperature of 0.0 to 2.0, so position 7
    // stores 0.7.
    m_temperature->setRange(0, 20);
    m_temperature->setAccessibleName(QStringLiteral("Temperature"));
    m_temperatureText = new QLabel(temperatureRow);
    m_temperatureText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    temperatureLayout->addWidget(m_temperature, 1);
    temperatureLayout->addWidget(m_temperatureText);
    // valueChanged also fires for changes made in code, which is why refresh blocks this slider's
    // signals while it sets the value.
    connect(m_temperature, &QSlider::valueChanged, this, [this](int tenths) {
        editSettings([&](AISettings &settings) { settings.temperature = tenths / 10.0; });
    });
    form->addRow(QStringLiteral("Temperature"), temperatureRow);

    m_maxOutputTokens = new StepperField(
        128, 8192, 128,
        [](double tokens) -> QString {
            return QString::number(qint64(tokens)) + QStringLiteral(" 토큰");
        },
        box);
    connect(m_maxOutputTokens, &StepperField::valueStepped, this, [this](double tokens) {
        // The stepped value is converted to a whole token count before it is stored.
        editSettings([&](AISettings &settings) { settings.maxOutputTokens = qint64(tokens); });
    });
    form->addRow(QStringLiteral("최대 출력 길이"), m_maxOutputTokens);
    return box;
}

QWidget *AISettingsView::makeInstructionSection()
{
    auto *box = new QGroupBox(QStringLiteral("사용자 정의 지침"), this);
    auto *column = new QVBoxLayout(box);
    m_instruction = new QPlainTextEdit(box);
    m_instruction->setFixedHeight(60);
    // textChanged also fires on setPlainText. refresh replaces the text only when it differs, and
    // m_refreshing keeps that write from being saved.
    connect(m_instruction, &QPlainTextEdit::textChanged, this, [this] {
        editSettings([&](AISettings &settings) {
            settings.systemInstruction = m_instruction->toPlainText();
        });
    });
    column->addWidget(m_instruction);
    column->addWidget(caption(QStringLiteral("모든 AI 요청의 시스템 메시지에 추가로 덧붙습니다. "
                                             "문서 내용과는 항상 분리되어 전달됩니다."),
                              box));
    return box;
}

QWidget *AISettingsView::makeTestSection()
{
    auto *box = new QGroupBox(this);
    auto *column = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    m_testButton = new QPushButton(QStringLiteral("연결 테스트"), box);
    // The progress bar sits inside the button. With a range of 0 to 0 it shows a busy indicator
    // rather than a percentage.
    m_testProgress = new QProgressBar(m_testButton);
    m_testProgress->setRange(0, 0);
    m_testProgress->setTextVisible(false);
    m_testProgress->setFixedSize(48, 8);
    auto *buttonLayout = new QHBoxLayout(m_testButton);
    buttonLayout->addWidget(m_testProgress, 0, Qt::AlignCenter);
    connect(m_testButton, &QPushButton::clicked, m_viewModel, &AISettingsViewModel::testConnection);
    row->addWidget(m_testButton);
    m_testResult = new SymbolLabel(box);
    row->addWidget(m_testResult, 1);
    column->addLayout(row);
    m_testHint =
        caption(QStringLiteral("연결 테스트를 하려면 먼저 위에서 API 키를 등록하세요."), box);
    column->addWidget(m_testHint);
    return box;
}

void AISettingsView::refresh()
{
    // Stays set for the whole widget update, so editSettings ignores the signals these writes
    // emit. It is cleared before the error dialog is opened.
    m_refreshing = true;
    const AISettings &settings = m_viewModel->settings();
    m_provider->setCurrentIndex(m_provider->findData(int(settings.provider)));
    m_authenticationMode->setCurrentIndex(
        m_authenticationMode->findData(int(settings.authenticationMode)));

    const bool hasKey = m_viewModel->hasAPIKey();
    // A key that resolves without a keyring source must come from the environment, and the labels
    // below rely on that.
    const bool inKeyring = hasKey && m_viewModel->apiKeySource() == APIKeySource::keychain;
    m_keyStatusRow->setVisible(hasKey);
    // The fallback text appears only if the view model reports a key but no mask; the row is
    // hidden when there is no key.
    m_maskedKey->setText(m_viewModel->maskedKey().value_or(QStringLiteral("설정됨")));
    m_keySource->set(
        inKeyring ? QStringLiteral("lock.fill") : QStringLiteral("checkmark.circle.fill"),
        inKeyring ? QStringLiteral("키링에 고정됨") : QStringLiteral("환경 변수로 등록됨"), green,
        0.85);
    m_noKeyNotice->setVisible(!hasKey);
    QPalette captionPalette = m_keyCaption->palette();
    if (!hasKey) {
        m_keyCaption->setText(
            QStringLiteral("아래에 키를 입력하고 등록하면 키링에 안전하게 고정되어, "
                           "다시 설정할 필요가 없습니다."));
        captionPalette.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    } else if (inKeyring) {
        m_keyCaption->setText(QStringLiteral("한 번 등록해 두면 앱을 다시 실행하거나 로그아웃해도 "
                                             "초기화되지 않습니다."));
        captionPalette.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    } else {
        m_keyCaption->setText(QStringLiteral("환경 변수는 재부팅하거나 로그아웃하면 사라질 수 "
                                             "있습니다. 아래에서 한 번 등록해 두면 계속 초기화하지 "
                                             "않아도 됩니다."));
        captionPalette.setColor(QPalette::WindowText, orange);
    }
    m_keyCaption->setPalette(captionPalette);
    // A keyring key can be deleted here but not overwritten. An environment key leaves the entry
    // row visible, so the key can still be stored in the keyring.
    m_deleteKey->setVisible(inKeyring);
    m_keyEntryRow->setVisible(!inKeyring);
    // Texts are replaced only when they differ, which keeps the cursor and selection of a field
    // the user is typing in.
    if (m_keyInput->text() != m_viewModel->apiKeyInput())
        m_keyInput->setText(m_viewModel->apiKeyInput());
    // Register is enabled only for input that isn't blank after trimming, matching the rule in
    // saveAPIKey.
    m_registerKey->setEnabled(!m_viewModel->apiKeyInput().trimmed().isEmpty());

    if (m_modelID->text() != settings.modelID)
        m_modelID->setText(settings.modelID);
    if (m_baseURL->text() != settings.baseURLString)
        m_baseURL->setText(settings.baseURLString);
    m_timeout->setValue(settings.timeoutSeconds);
    {
        const QSignalBlocker blocker(m_temperature);
        // The value is clamped to the slider's 0 to 2 range and rounded to tenths, and a
        // non-finite value puts the slider at 0. The label below shows the stored value itself
        // with one decimal, so 2.5 shows as "2.5" beside a slider at its end.
        m_temperature->setValue(
            std::isfinite(settings.temperature)
                ? int(std::lround(std::clamp(settings.temperature, 0.0, 2.0) * 10))
                : 0);
    }
    m_temperatureText->setText(QString::asprintf("%.1f", settings.temperature));
    m_maxOutputTokens->setValue(double(settings.maxOutputTokens));
    if (m_instruction->toPlainText() != settings.systemInstruction)
        m_instruction->setPlainText(settings.systemInstruction);

    const bool testing = m_viewModel->isTestingConnection();
    // The button text is cleared while a test runs, so the busy bar inside the button can be seen.
    m_testButton->setText(testing ? QString() : QStringLiteral("연결 테스트"));
    m_testProgress->setVisible(testing);
    // The button is disabled during a test and whenever no key resolves.
    m_testButton->setEnabled(!testing && hasKey);
    m_testResult->setVisible(m_viewModel->testResultMessage().has_value());
    if (const std::optional<QString> message = m_viewModel->testResultMessage()) {
        // A message whose outcome is unknown is shown as a failure.
        const bool succeeded = m_viewModel->testSucceeded().value_or(false);
        m_testResult->set(succeeded ? QStringLiteral("checkmark.circle.fill")
                                    : QStringLiteral("xmark.octagon.fill"),
                          *message, succeeded ? green : red, 0.85);
    }
    m_testHint->setVisible(!hasKey);
    m_refreshing = false;

    // While one dialog is open, refresh opens no other.
    if (m_viewModel->errorMessage() && !m_errorAlert) {
        m_errorAlert = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("오류"),
                                       *m_viewModel->errorMessage(), QMessageBox::NoButton, this);
        m_errorAlert->setTextFormat(Qt::PlainText);
        m_errorAlert->addButton(QStringLiteral("확인"), QMessageBox::RejectRole);
        // The dialog deletes itself when closed. finished first clears the pointer so that refresh
        // can open a new dialog, then clears the view model's error so the same message isn't
        // shown again.
        m_errorAlert->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_errorAlert, &QMessageBox::finished, this, [this] {
            m_errorAlert = nullptr;
            m_viewModel->clearErrorMessage();
        });
        // open() shows the dialog window-modal and returns at once, so refresh doesn't block.
        m_errorAlert->open();
    }
}

} // namespace mossleaf
