/*
 * A tag chip: a plain-text name label and a small remove button in a row, painted on a rounded
 * capsule tinted from the palette's highlight colour. Clicking the button only emits
 * removeRequested with the chip's stored tag; the chip does not remove itself.
 */
#include "Features/Editor/Pane/Views/TagChip.h"

#include "Features/Common/Views/CaptionFont.h"
#include "Features/Editor/Toolbar/Views/ToolbarIconButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace mossleaf {

namespace {

constexpr double tintOpacity = 0.15;

} // namespace

TagChip::TagChip(const Tag &tag, QWidget *parent) : QWidget(parent), m_tag(tag)
{
    setFont(captionFont(font()));
    m_name = new QLabel(tag.name);
    m_name->setTextFormat(Qt::PlainText);
    m_removeButton = new ToolbarIconButton(QStringLiteral("xmark.circle.fill"),
                                           tag.name + QStringLiteral(" 태그 제거"), nullptr, 12);
    m_removeButton->setAutoRaise(true);
    // m_tag is the copy taken at construction, so the signal carries the tag as it was when the
    // chip was built.
    connect(m_removeButton, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(m_tag); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(4);
    layout->addWidget(m_name);
    layout->addWidget(m_removeButton);
}

void TagChip::paintEvent(QPaintEvent *)
{
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(tintOpacity);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    // The half-pixel inset keeps the antialiased edge inside the widget. A radius of half the
    // height makes both ends semicircles: a 24-pixel-high chip gets bounds 23 high and a radius of
    // 11.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
}

} // namespace mossleaf
