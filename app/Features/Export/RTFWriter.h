#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextTable;

namespace mossleaf {

// Writes a text document as 7-bit RTF: characters outside ASCII as \uN with signed 16-bit
// values (a pair of them above U+FFFF), and "\", "{" and "}" escaped. Keeps paragraphs,
// alignment, bold, italic, underline, strike-through, colour, font size, lists, tables, line
// breaks and images.
class RTFWriter
{
public:
    explicit RTFWriter(const QTextDocument &document);

    QByteArray rtf() const { return m_rtf; }
    // The PNG bytes of the images the document shows, in the order they appear.
    const QList<QByteArray> &pngImages() const { return m_pngImages; }

private:
    void writeFrame(const QTextFrame *frame);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block, bool inTable, bool endsCell);
    void writeCharFormat(const QTextCharFormat &format);
    void writeImage(const QImage &image, const QTextCharFormat &format);
    int fontIndex(const QString &family);
    int colorIndex(QRgb color);

    const QTextDocument &m_document;
    QByteArray m_body;
    QByteArray m_rtf;
    QList<QString> m_fonts;
    QList<QRgb> m_colors;
    QList<QByteArray> m_pngImages;
};

} // namespace mossleaf
