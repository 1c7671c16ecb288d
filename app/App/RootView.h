#pragma once

#include "Storage/AppError.h"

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
// painted, so the window shows at once however long the database takes.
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

    explicit RootView(QWidget *parent = nullptr);
    explicit RootView(Bootstrap bootstrap, QWidget *parent = nullptr);
    ~RootView() override;

    // Without one the ready page stays empty.
    void setContentFactory(ContentFactory factory) { m_contentFactory = std::move(factory); }

    State state() const;
    const std::shared_ptr<AppEnvironment> &environment() const { return m_environment; }
    const std::optional<AppError> &bootstrapError() const { return m_bootstrapError; }
    // An attempt is waiting for the progress page to paint, or running.
    bool isStarting() const { return m_isStarting; }
    QWidget *currentPage() const;
    BootstrapErrorView *errorView() const { return m_errorView; }

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Outcome;

    void startBootstrap();
    void runAttempt();
    void finishAttempt(const Outcome &outcome);
    void showPage(QWidget *page);

    const Bootstrap m_bootstrap;
    ContentFactory m_contentFactory;
    QStackedLayout *m_pages;
    QWidget *m_progressPage;
    BootstrapErrorView *m_errorView = nullptr;
    std::shared_ptr<AppEnvironment> m_environment;
    std::optional<AppError> m_bootstrapError;
    bool m_isStarting = false;
    bool m_waitsForPaint = false;
    bool m_hasPainted = false;
};

} // namespace mossleaf
