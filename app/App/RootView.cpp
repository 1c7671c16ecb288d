/*
 * Switches pages in a stacked layout as start-up moves between preparing, failed and ready.
 * Showing the widget calls startBootstrap, which shows the progress page and waits for it to
 * paint; the event filter then queues runAttempt, which runs the bootstrap on the storage pool and
 * hands the outcome to finishAttempt on the GUI thread. Success keeps the environment, shows the
 * content page and starts the API key check; failure shows an error view whose retry calls
 * startBootstrap again.
 */
#include "App/RootView.h"

#include "App/AppConfig.h"
#include "App/AppEnvironment.h"
#include "App/BootstrapErrorView.h"
#include "App/StartupMilestones.h"
#include "Features/AI/LLMUseCase.h"
#include "Foundation/MossleafError.h"
#include "Services/StorageExecutor.h"

#include <QEvent>
#include <QFuture>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace mossleaf {

struct RootView::Outcome
{
    // Only one of the two is set: the environment on success, the error otherwise.
    std::shared_ptr<AppEnvironment> environment;
    std::optional<AppError> error;
};

namespace {

constexpr QSize minimumPageSize(480, 320);

QWidget *makeProgressPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("progressPage"));
    auto *indicator = new QProgressBar(page);
    // A range of 0 to 0 turns the bar into an indeterminate busy indicator.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedWidth(200);
    auto *label = new QLabel(QStringLiteral("Mossleaf를 준비하는 중…"), page);
    label->setObjectName(QStringLiteral("progressLabel"));
    label->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(indicator, 0, Qt::AlignHCenter);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

// Stands in for the main window's content until it is built.
QWidget *makeReadyPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("readyPage"));
    return page;
}

} // namespace

// The default start-up builds the real environment; the other constructor takes any blocking
// function.
RootView::RootView(QWidget *parent) : RootView(&AppEnvironment::bootstrap, parent) {}

RootView::RootView(Bootstrap bootstrap, QWidget *parent)
    : QWidget(parent), m_bootstrap(std::move(bootstrap)), m_apiKeyCheck([] {
          // The default check builds a fresh keychain service under the bundle identifier each
          // time it runs.
          return LLMUseCase(KeychainService(AppConfig::bundleIdentifier())).hasAPIKey();
      }),
      m_pages(new QStackedLayout(this)), m_progressPage(makeProgressPage(this))
{
    setMinimumSize(minimumPageSize);
    m_pages->addWidget(m_progressPage);
    // The filter sees the progress page's paints, and those are what start each attempt.
    m_progressPage->installEventFilter(this);
}

RootView::~RootView() = default;

RootView::State RootView::state() const
{
    if (m_environment)
        return State::ready;
    // An environment outranks any old error; the error is cleared when a new attempt starts.
    return m_bootstrapError ? State::failed : State::preparing;
}

QWidget *RootView::currentPage() const
{
    return m_pages->currentWidget();
}

void RootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each show while not ready tries to start; startBootstrap ignores repeats while an attempt is
    // pending.
    if (!m_environment)
        startBootstrap();
}

bool RootView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_progressPage && event->type() == QEvent::Paint) {
        // The milestone is logged for the first paint only, however many attempts follow.
        if (!m_hasPainted) {
            m_hasPainted = true;
            StartupMilestones::reach("progress page painted");
        }
        // Queued, so the attempt starts once this paint is on screen.
        if (m_waitsForPaint) {
            m_waitsForPaint = false;
            QTimer::singleShot(0, this, &RootView::runAttempt);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A second attempt while one runs would open a second connection and migrate twice.
void RootView::startBootstrap()
{
    if (m_isStarting || m_environment)
        return;
    m_isStarting = true;
    // The attempt waits for the next progress-page paint, which the update() below requests.
    m_waitsForPaint = true;
    m_bootstrapError.reset();
    showPage(m_progressPage);
    if (m_errorView) {
        // deleteLater, since this can run inside the error view's own retry callback.
        m_errorView->deleteLater();
        m_errorView = nullptr;
    }
    m_progressPage->update();
    Q_EMIT stateChanged();
}

void RootView::runAttempt()
{
    // The bootstrap is copied into the task, so the pool thread never reads this object.
    QtConcurrent::run(StorageExecutor::pool(), [bootstrap = m_bootstrap] {
        Outcome outcome;
        try {
            outcome.environment = bootstrap();
        } catch (const AppError &error) {
            outcome.error = error;
        } catch (const std::exception &error) {
            // Any other exception becomes a database failure carrying its message, so every
            // failure ends on the error page.
            outcome.error = AppError::databaseFailure(MossleafError::messageOf(error));
        } catch (...) {
            outcome.error = AppError::databaseFailure(QStringLiteral("알 수 없는 오류"));
        }
        return outcome;
    }).then(this, [this](const Outcome &outcome) { finishAttempt(outcome); });
}

void RootView::finishAttempt(const Outcome &outcome)
{
    // Cleared before either branch, so a retry from the error page can start again.
    m_isStarting = false;
    if (outcome.environment) {
        m_environment = outcome.environment;
        // Without a content factory, an empty placeholder page is shown.
        showPage(m_contentFactory ? m_contentFactory(m_environment, this) : makeReadyPage(this));
        StartupMilestones::reach("bootstrap done");
        checkAPIKey();
    } else {
        m_bootstrapError = outcome.error;
        m_errorView = new BootstrapErrorView(
            *outcome.error, [this] { startBootstrap(); }, this);
        showPage(m_errorView);
    }
    Q_EMIT stateChanged();
}

void RootView::checkAPIKey()
{
    // With this as the context, the answer arrives on the GUI thread and is dropped if the view is
    // gone.
    QtConcurrent::run(m_apiKeyCheck).then(this, [this](bool hasAPIKey) {
        if (!hasAPIKey)
            showMissingAPIKeyWarning();
        Q_EMIT apiKeyChecked(hasAPIKey);
    });
}

void RootView::showMissingAPIKeyWarning()
{
    // At most one warning at a time; the QPointer clears when the box closes and deletes itself,
    // so a later start can warn again.
    if (m_missingAPIKeyWarning)
        return;
    m_missingAPIKeyWarning = new QMessageBox(QMessageBox::Information, missingAPIKeyTitle,
                                             missingAPIKeyTitle, QMessageBox::NoButton, this);
    m_missingAPIKeyWarning->setTextFormat(Qt::PlainText);
    m_missingAPIKeyWarning->setInformativeText(missingAPIKeyMessage);
    m_missingAPIKeyWarning->addButton(QStringLiteral("확인"), QMessageBox::RejectRole);
    m_missingAPIKeyWarning->setAttribute(Qt::WA_DeleteOnClose);
    m_missingAPIKeyWarning->open();
}

void RootView::showPage(QWidget *page)
{
    // A page is added the first time it is shown; after that showing only switches to it.
    if (m_pages->indexOf(page) < 0)
        m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    // The window opened at the start-up screen's size; a page that needs more makes it grow, so
    // the main layout's columns never overlap.
    QWidget *top = window();
    const QSize wanted = top->sizeHint().expandedTo(top->minimumSizeHint());
    // expandedTo takes the larger value on each side: a 1000×300 window and a page wanting 900×600
    // give 1000×600, so the window grows but never shrinks.
    top->resize(top->size().expandedTo(wanted));
}

} // namespace mossleaf
