#include "Features/Editor/Pane/Views/RevisionDiffView.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QtConcurrent>
#include <cmath>

namespace mossleaf {

namespace {

constexpr int rowPadding = 8;
constexpr int prefixWidth = 14;
constexpr int prefixSpacing = 6;

} // namespace

// The prefix column left of the text.
class RevisionDiffView::Gutter : public QWidget
{
public:
    explicit Gutter(RevisionDiffView *view) : QWidget(view), m_view(view) {}

protected:
    void paintEvent(QPaintEvent *event) override { m_view->paintGutter(event); }

private:
    RevisionDiffView *m_view;
};

RevisionDiffView::RevisionDiffView(const QString &oldText, const QString &newText, QWidget *parent)
    : QPlainTextEdit(parent), m_gutter(new Gutter(this))
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The text starts a document margin right of the gutter, which holds the prefix column.
    setViewportMargins(prefixWidth + prefixSpacing, 0, 0, 0);
    connect(this, &QPlainTextEdit::updateRequest, m_gutter, [this](const QRect &rect, int dy) {
        if (dy != 0)
            m_gutter->scroll(0, dy);
        else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    // The column's document is filled on the pool as well: 50,000 rows take a while to split.
    QtConcurrent::run([oldText, newText, font = font(), thread = this->thread()] {
        Column column{TextDiff::lines(oldText, newText), {}};
        auto *document = new QTextDocument;
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        document->setDocumentMargin(rowPadding);
        document->setDefaultFont(font);
        document->setPlainText(columnText(column.lines));
        document->moveToThread(thread);
        column.document = std::make_shared<PendingDocument>(document);
        return column;
    }).then(this, [this](const Column &column) { present(column); });
}

RevisionDiffView::PendingDocument::~PendingDocument()
{
    // Nobody took it: the view went first. It lives in the view's thread by now.
    if (document)
        document->deleteLater();
}

QString RevisionDiffView::columnText(const QList<TextDiff::Line> &lines)
{
    QString text;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            text += QLatin1Char('\n');
        text += rowText(lines[index].text);
    }
    return text;
}

QString RevisionDiffView::prefix(TextDiff::Line::Kind kind)
{
    switch (kind) {
    case TextDiff::Line::Kind::Added:
        return QStringLiteral("+");
    case TextDiff::Line::Kind::Removed:
        return QStringLiteral("-");
    case TextDiff::Line::Kind::Unchanged:
        break;
    }
    return QStringLiteral(" ");
}

std::optional<QColor> RevisionDiffView::tint(TextDiff::Line::Kind kind)
{
    QColor color;
    switch (kind) {
    case TextDiff::Line::Kind::Added:
        color = QColor(52, 199, 89);
        break;
    case TextDiff::Line::Kind::Removed:
        color = QColor(255, 59, 48);
        break;
    case TextDiff::Line::Kind::Unchanged:
        return std::nullopt;
    }
    color.setAlphaF(0.15f);
    return color;
}

// One line of the result as one block of the column. The document would split a line at a
// carriage return, a paragraph separator or a frame mark; those show as a symbol instead, so
// the rows stay one per line and a line that differs only by its carriage return shows why.
QString RevisionDiffView::rowText(const QString &line)
{
    // An empty line keeps the height of a line.
    if (line.isEmpty())
        return QStringLiteral(" ");
    QString row = line;
    for (QChar &character : row) {
        switch (character.unicode()) {
        case u'\r':
            character = QChar(0x240D);
            break;
        case QChar::ParagraphSeparator:
            character = QChar(QChar::LineSeparator);
            break;
        case 0xFDD0:
        case 0xFDD1:
            character = QChar(QChar::ReplacementCharacter);
            break;
        default:
            break;
        }
    }
    return row;
}

void RevisionDiffView::present(const Column &column)
{
    m_lines = column.lines;
    QTextDocument *document = std::exchange(column.document->document, nullptr);
    document->setParent(this);
    setDocument(document);
    m_ready = true;
    Q_EMIT ready();
}

template <typename Paint>
void RevisionDiffView::forVisibleLines(const QRect &area, Paint paint) const
{
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(offset);
        if (bounds.top() > area.bottom())
            break;
        const int number = block.blockNumber();
        // The last block's bounds take in the margin below it; the row is its lines alone.
        const QRectF lines = block.layout()->boundingRect();
        const QRect row(0, int(bounds.top() + lines.top()), 0, int(std::ceil(lines.height())));
        if (number < m_lines.size() && row.bottom() >= area.top())
            paint(m_lines[number], row, block.layout()->lineAt(0).rect().toAlignedRect());
    }
}

void RevisionDiffView::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(viewport());
        forVisibleLines(
            event->rect(), [&](const TextDiff::Line &line, const QRect &row, const QRect &) {
                if (const std::optional<QColor> color = tint(line.kind))
                    painter.fillRect(0, row.top(), viewport()->width(), row.height(), *color);
            });
    }
    QPlainTextEdit::paintEvent(event);
}

void RevisionDiffView::paintGutter(QPaintEvent *event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    forVisibleLines(event->rect(),
                    [&](const TextDiff::Line &line, const QRect &row, const QRect &firstLine) {
                        if (const std::optional<QColor> color = tint(line.kind))
                            painter.fillRect(0, row.top(), m_gutter->width(), row.height(), *color);
                        // Level with the row's first line, which may wrap below it.
                        painter.drawText(QRect(m_gutter->width() - prefixWidth, row.top(),
                                               prefixWidth, firstLine.height()),
                                         Qt::AlignCenter, prefix(line.kind));
                    });
}

void RevisionDiffView::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_gutter->setGeometry(area.left(), area.top(), viewportMargins().left(), area.height());
}

} // namespace mossleaf
