#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPdfDocument;
class QPdfView;

namespace mossleaf {

// Shows one PDF file read in place: its name, its page count as "12페이지", a button that
// opens it in the default application and "닫기" (also Escape), above all its pages one page
// wide, scaled to the width. A missing or unreadable file shows its name only.
class PDFPreviewSheet : public QDialog
{
    Q_OBJECT

public:
    explicit PDFPreviewSheet(const QString &path, QWidget *parent = nullptr);

    // Shows another file; the same path keeps the loaded document, its scroll and zoom.
    void setPath(const QString &path);
    const QString &path() const { return m_path; }
    // The page count read when the file was loaded; nullopt when it is no readable PDF.
    std::optional<int> pageCount() const { return m_pageCount; }

    // For tests and screenshots.
    const QPdfDocument *document() const { return m_document; }
    const QLabel *pageCountLabel() const { return m_pageCountLabel; }

private:
    QString m_path;
    std::optional<int> m_pageCount;
    QLabel *m_nameLabel;
    QLabel *m_pageCountLabel;
    QPdfDocument *m_document;
    QPdfView *m_view;
};

} // namespace mossleaf
