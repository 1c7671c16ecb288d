/*
 * Builds a centred, click-through placeholder: a tinted symbol above a bold title and an optional
 * description. setContent stores the symbol name and fills the labels, then updateSymbol derives a
 * half-transparent text colour from the palette and redraws the symbol in it. Palette changes
 * repeat that step, so the colours follow the theme.
 */
#include "Features/NoteList/Views/EmptyStateView.h"

#include "Features/NoteList/Views/NoteListSymbol.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

constexpr int symbolSize = 40;

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

EmptyStateView::EmptyStateView(QWidget *parent)
    : QWidget(parent), m_symbolLabel(new QLabel(this)), m_titleLabel(plainLabel(this)),
      m_descriptionLabel(plainLabel(this))
{
    // Mouse events pass through to the list beneath the overlay.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_symbolLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_titleLabel->setFont(titleFont);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_symbolLabel);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_descriptionLabel);
    layout->addStretch();
}

void EmptyStateView::setContent(const QString &symbol, const QString &title,
                                const QString &description)
{
    m_symbol = symbol;
    m_titleLabel->setText(title);
    m_descriptionLabel->setText(description);
    // An empty description hides its label so that it takes no space in the layout.
    m_descriptionLabel->setVisible(!description.isEmpty());
    updateSymbol();
}

QString EmptyStateView::title() const
{
    return m_titleLabel->text();
}

QString EmptyStateView::description() const
{
    return m_descriptionLabel->text();
}

void EmptyStateView::changeEvent(QEvent *event)
{
    // A palette may arrive before the first content; there is no symbol to draw yet.
    if (event->type() == QEvent::PaletteChange && !m_symbol.isEmpty())
        updateSymbol();
    QWidget::changeEvent(event);
}

void EmptyStateView::updateSymbol()
{
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.5f);
    // The title and description share the symbol's dimmed colour.
    QPalette labels = palette();
    labels.setColor(QPalette::WindowText, secondary);
    m_descriptionLabel->setPalette(labels);
    m_titleLabel->setPalette(labels);
    // Scaled by devicePixelRatioF so that the pixmap stays sharp on high-density screens.
    m_symbolLabel->setPixmap(
        NoteListSymbol::pixmap(m_symbol, symbolSize, secondary, devicePixelRatioF()));
}

} // namespace mossleaf
