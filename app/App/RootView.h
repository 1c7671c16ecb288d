#pragma once

#include "Storage/AppError.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace mossleaf {

class AppEnvironment;
class BootstrapErrorView;

// The content of the main window: runs the start-up of the services, shows the progress page
// while it runs, the error page with a retry when it fails, and the main window's content once
// it succeeds. One start attempt runs at a time; each begins only after the progress page has
// painted, so the window shows at once however long the database takes. After each successful
// start it checks off the GUI thread whether an OpenAI key resolves and warns once when none does.
class RootView : public QWidget
{
    Q_OBJECT

public:
    enum class State { preparing, failed, ready };

    // Blocking; runs on the storage thread.
    using Bootstrap = std::function<std::shared_ptr<AppEnvironment>()>;
    // Makes the main window's content once the services are up.
    using ContentFactory =
        std::function<QWidget *(std::shared_ptr<AppEnvironment> environment, QWidget *parent)>;
    // Whether an OpenAI key resolves; blocking (it reads the keyring), run off the GUI thread.
    using APIKeyCheck = std::function<bool()>;

    static inline const QString missingAPIKeyTitle = QStringLiteral("OpenAI API 키가 없습니다");
    static inline const QString missingAPIKeyMessage =
        QStringLiteral("AI 기능을 쓰려면 설정 > AI 탭에서 키를 한 번 등록하세요. 등록하면 계속 "
                       "유지됩니다.");

    explicit RootView(QWidget *parent = nullptr);
    explicit RootView(Bootstrap bootstrap, QWidget *parent = nullptr);
    ~RootView() override;

    // Without one the ready page stays empty.
    void setContentFactory(ContentFactory factory) { m_contentFactory = std::move(factory); }
    // Default: the application's keyring item, then the environment variable.
    void setAPIKeyCheck(APIKeyCheck check) { m_apiKeyCheck = std::move(check); }

    State state() const;
    const std::shared_ptr<AppEnvironment> &environment() const { return m_environment; }
    const std::optional<AppError> &bootstrapError() const { return m_bootstrapError; }
    // An attempt is waiting for the progress page to paint, or running.
    bool isStarting() const { return m_isStarting; }
    QWidget *currentPage() const;
    BootstrapErrorView *errorView() const { return m_errorView; }
    // While the missing-key alert is open.
    QMessageBox *missingAPIKeyWarning() const { return m_missingAPIKeyWarning; }

Q_SIGNALS:
    void stateChanged();
    // The key check after a start has answered.
    void apiKeyChecked(bool hasAPIKey);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Outcome;

    void startBootstrap();
    void runAttempt();
    void finishAttempt(const Outcome &outcome);
    void showPage(QWidget *page);
    void checkAPIKey();
    void showMissingAPIKeyWarning();

    const Bootstrap m_bootstrap;
    ContentFactory m_contentFactory;
    APIKeyCheck m_apiKeyCheck;
    QStackedLayout *m_pages;
    QWidget *m_progressPage;
    BootstrapErrorView *m_errorView = nullptr;
    QPointer<QMessageBox> m_missingAPIKeyWarning;
    std::shared_ptr<AppEnvironment> m_environment;
    std::optional<AppError> m_bootstrapError;
    bool m_isStarting = false;
    bool m_waitsForPaint = false;
    bool m_hasPainted = false;
};

} // namespace mossleaf
