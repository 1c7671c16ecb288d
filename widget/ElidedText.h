#pragma once

#include "WidgetStyle.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace mossleaf {

// User text drawn as plain text (never markup) in at most a number of lines, the last one ending
// in "…" when the text does not fit. Its height follows its width.
class ElidedText : public QWidget
{
    Q_OBJECT

public:
    // maximumLines 0 means no limit.
    ElidedText(QString text, const QFont &font, WidgetStyle::Tone tone, int maximumLines,
               QWidget *parent = nullptr);

    // The first `length` characters are drawn in `color` (the favourite star before a title).
    void setAccent(qsizetype length, const QColor &color);

    const QString &text() const { return m_text; }
    int maximumLines() const { return m_maximumLines; }
    // The lines as drawn at the current width.
    QStringList shownLines() const;

    // Wraps the text at word boundaries (anywhere in a word too long for a line) into at most
    // `lines` lines of `width`; line breaks in the text start a new line. The last line is cut
    // between user-perceived characters and ends in "…" when text remains.
    static QStringList elideToLines(const QString &text, const QFont &font, qreal width, int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    WidgetStyle::Tone m_tone;
    int m_maximumLines;
    qsizetype m_accentLength = 0;
    QColor m_accentColor;
};

} // namespace mossleaf
