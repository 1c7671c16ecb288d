/*
 * Shows a warning banner, tinted orange at 15% opacity, whose text warns that another pane saved
 * this note first. Its reload button asks the EditorViewModel to reload the note from the store.
 */
#include "Features/Editor/Pane/Views/ConflictBanner.h"

#include "Features/Common/Views/CaptionFont.h"
#include "Features/Editor/State/EditorViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace mossleaf {

ConflictBanner::ConflictBanner(EditorViewModel &viewModel, QWidget *parent)
    : QFrame(parent), m_viewModel(viewModel)
{
    // The Window colour of the tinted palette is painted behind the children only when auto-fill
    // is on.
    setAutoFillBackground(true);
    QPalette tinted = palette();
    QColor orange(255, 149, 0);
    orange.setAlphaF(0.15);
    tinted.setColor(QPalette::Window, orange);
    setPalette(tinted);

    auto *symbol = new QLabel;
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    symbol->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    auto *message =
        new QLabel(QStringLiteral("다른 패널에서 이 노트를 먼저 저장했습니다. 지금 이 패널 내용을 "
                                  "이어서 저장하면 충돌할 수 있습니다."));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    // The message and the button share one caption font, so they stay the same size.
    const QFont caption = captionFont(message->font());
    message->setFont(caption);
    m_reloadButton = new QPushButton(QStringLiteral("새로고침"));
    m_reloadButton->setFont(caption);
    // The reload runs on; the banner goes when the pane's conflict flag is reset.
    connect(m_reloadButton, &QPushButton::clicked, this, [this] { m_viewModel.reloadFromStore(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->addWidget(symbol);
    layout->addWidget(message, 1);
    layout->addWidget(m_reloadButton);
}

} // namespace mossleaf
