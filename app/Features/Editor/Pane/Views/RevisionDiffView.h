#pragma once

#include "Features/Editor/Pane/TextDiff.h"

#include <QPlainTextEdit>

#include <memory>
#include <optional>

namespace mossleaf {

// The line diff of two texts as one read-only column: each line once, with its prefix and its
// tint. The diff is computed once, off the GUI thread, and the column lays out only the lines
// on screen, so 50,000 lines open at once.
class RevisionDiffView : public QPlainTextEdit
{
    Q_OBJECT

public:
    RevisionDiffView(const QString &oldText, const QString &newText, QWidget *parent = nullptr);

    // Empty until the diff is computed.
    const QList<TextDiff::Line> &lines() const { return m_lines; }
    bool isReady() const { return m_ready; }

    static QString prefix(TextDiff::Line::Kind kind);
    // Nothing for unchanged lines.
    static std::optional<QColor> tint(TextDiff::Line::Kind kind);
    // What the column shows for a line.
    static QString rowText(const QString &line);

Q_SIGNALS:
    // The diff is computed and shown.
    void ready();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Gutter;
    // A document made off the GUI thread until the view takes it.
    struct PendingDocument
    {
        explicit PendingDocument(QTextDocument *document) : document(document) {}
        PendingDocument(const PendingDocument &) = delete;
        PendingDocument &operator=(const PendingDocument &) = delete;
        ~PendingDocument();

        QTextDocument *document;
    };
    // The diff and the document that shows it, made together off the GUI thread.
    struct Column
    {
        QList<TextDiff::Line> lines;
        std::shared_ptr<PendingDocument> document;
    };

    static QString columnText(const QList<TextDiff::Line> &lines);
    void present(const Column &column);
    // Calls `paint` with the line, the vertical extent of its row and the rectangle of its first
    // line (relative to the row) for every row in `area`.
    template <typename Paint> void forVisibleLines(const QRect &area, Paint paint) const;
    void paintGutter(QPaintEvent *event);

    Gutter *m_gutter = nullptr;
    QList<TextDiff::Line> m_lines;
    bool m_ready = false;
};

} // namespace mossleaf
