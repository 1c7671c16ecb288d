/*
 * Builds the start-up failure screen as a centred column: an orange warning sign, the error text
 * and a retry button, with stretches above and below. The retry action is moved into the button's
 * click handler, so it lives as long as the view. shownMessage puts a general sentence in place of
 * an empty error text.
 */
#include "App/BootstrapErrorView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

constexpr int spacing = 16;
constexpr int inset = 40;
constexpr int warningPointSize = 26;

QLabel *warningSign(QWidget *parent)
{
    // The object name lets the sign be found with findChild or matched by a style sheet, since no
    // accessor returns it.
    auto *sign = new QLabel(QStringLiteral("⚠"), parent);
    sign->setObjectName(QStringLiteral("warningSign"));
    QFont font = sign->font();
    font.setPointSize(warningPointSize);
    sign->setFont(font);
    QPalette palette = sign->palette();
    // The colour is set on the WindowText role, which QLabel draws its text with.
    palette.setColor(QPalette::WindowText, QColor(255, 149, 0));
    sign->setPalette(palette);
    sign->setAlignment(Qt::AlignCenter);
    return sign;
}

} // namespace

BootstrapErrorView::BootstrapErrorView(const AppError &error, std::function<void()> retry,
                                       QWidget *parent)
    : QWidget(parent), m_message(new QLabel(shownMessage(error.message()), this)),
      m_retryButton(new QPushButton(QStringLiteral("다시 시도"), this))
{
    setMinimumSize(480, 320);
    // Plain text, so angle brackets or markup in an error message are shown as typed rather than
    // rendered.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setMaximumWidth(messageMaximumWidth);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The action is moved into the lambda, and each click calls it again.
    connect(m_retryButton, &QPushButton::clicked, this, [retry = std::move(retry)] { retry(); });

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(spacing);
    layout->setContentsMargins(inset, inset, inset, inset);
    // The stretches at the top and bottom share the spare height, so the content stays vertically
    // centred once the window grows past 480 by 320.
    layout->addStretch();
    layout->addWidget(warningSign(this), 0, Qt::AlignHCenter);
    // Stretches rather than an alignment, so the wrapped text gets the height it needs.
    auto *messageRow = new QHBoxLayout;
    messageRow->addStretch();
    messageRow->addWidget(m_message, 1);
    messageRow->addStretch();
    layout->addLayout(messageRow);
    layout->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    layout->addStretch();
}

QString BootstrapErrorView::shownMessage(const QString &description)
{
    return description.isEmpty() ? QStringLiteral("알 수 없는 오류가 발생했습니다.") : description;
}

} // namespace mossleaf
