/*
 * Pairs an icon label with a wrapping plain-text label. set redraws both in one colour, with the
 * icon sized from the scaled font.
 */
#pragma once

#include "Features/AI/Views/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace mossleaf {

// A symbol and a text side by side, in one colour.
class SymbolLabel : public QWidget
{
public:
    explicit SymbolLabel(QWidget *parent)
        : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(this))
    {
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_icon, 0, Qt::AlignTop);
        layout->addWidget(m_text, 1);
    }

    void set(const QString &symbol, const QString &text, const QColor &color, qreal scale = 1.0)
    {
        QFont font = m_text->font();
        // The scale applies to the widget's own font, not the text label's current one, so
        // repeated calls do not compound: 13 pt × 0.85 stays 11.05 pt.
        font.setPointSizeF(QWidget::font().pointSizeF() * scale);
        m_text->setFont(font);
        // The icon is two pixels shorter than the line height, so it fits beside the first line it
        // is top-aligned with.
        const int size = QFontMetrics(font).height() - 2;
        m_icon->setPixmap(symbolPixmap(symbol, color, size, devicePixelRatioF()));
        m_text->setText(text);
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::WindowText, color);
        m_text->setPalette(palette);
    }
    QString text() const { return m_text->text(); }

private:
    QLabel *m_icon;
    QLabel *m_text;
};

} // namespace mossleaf
