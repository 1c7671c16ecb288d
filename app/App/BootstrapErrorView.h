#pragma once

#include "Storage/AppError.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace mossleaf {

// The start-up failure: a warning sign, the error's message and a "다시 시도" button that runs
// the retry action.
class BootstrapErrorView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int messageMaximumWidth = 420;

    BootstrapErrorView(const AppError &error, std::function<void()> retry,
                       QWidget *parent = nullptr);

    // The error's message, or a general one when it has none.
    static QString shownMessage(const QString &description);

    QLabel *messageLabel() const { return m_message; }
    QPushButton *retryButton() const { return m_retryButton; }

private:
    QLabel *m_message;
    QPushButton *m_retryButton;
};

} // namespace mossleaf
