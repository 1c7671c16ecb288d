/*
 * Builds a centred stack of a symbol, a bold title and an optional description, with stretches
 * above and below so it sits mid-height. The symbol is a pixmap drawn in the palette's placeholder
 * colour, so it is repainted on every palette change. The description label follows the palette
 * through its foreground role.
 */
#include "Features/Editor/Pane/Views/ContentUnavailableView.h"

#include "Features/Editor/Toolbar/Views/ToolbarIcons.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace mossleaf {

namespace {

constexpr int symbolSize = 44;

} // namespace

ContentUnavailableView::ContentUnavailableView(const QString &symbolName, const QString &title,
                                               const QString &description, QWidget *parent)
    : QWidget(parent), m_symbolName(symbolName)
{
    m_symbol = new QLabel;
    m_symbol->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(title);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The title is 1.3 times the inherited point size; for example, 10 pt becomes 13 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    m_description = new QLabel(description);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    // An empty description hides its label, so the layout leaves no gap for it.
    m_description->setVisible(!description.isEmpty());
    m_description->setForegroundRole(QPalette::PlaceholderText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(m_symbol);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch();
    paintSymbol();
}

void ContentUnavailableView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A pixmap keeps its colours after a palette change, so a switch between light and dark
    // redraws it here.
    if (event->type() == QEvent::PaletteChange)
        paintSymbol();
}

void ContentUnavailableView::paintSymbol()
{
    const QColor color = palette().color(QPalette::PlaceholderText);
    m_symbol->setPixmap(
        ToolbarIcons::icon(m_symbolName, color, symbolSize).pixmap(symbolSize, symbolSize));
}

} // namespace mossleaf
