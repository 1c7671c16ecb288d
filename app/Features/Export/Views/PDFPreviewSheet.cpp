/*
 * Builds the preview dialog: a header with the file name, the page count and two buttons, a
 * divider, then a QPdfView over a QPdfDocument owned by the dialog. setPath is the only place that
 * loads a file and sets the labels and window title, and the constructor ends by calling it.
 */
#include "Features/Export/Views/PDFPreviewSheet.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace mossleaf {

PDFPreviewSheet::PDFPreviewSheet(const QString &path, QWidget *parent)
    : QDialog(parent), m_nameLabel(new QLabel(this)), m_pageCountLabel(new QLabel(this)),
      m_document(new QPdfDocument(this)), m_view(new QPdfView(this))
{
    setMinimumSize(640, 720);

    m_nameLabel->setTextFormat(Qt::PlainText);
    QFont headline = m_nameLabel->font();
    headline.setBold(true);
    m_nameLabel->setFont(headline);
    // A long name is cut at the right instead of widening the sheet.
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pageCountLabel->setTextFormat(Qt::PlainText);
    // The placeholder role gives the count a secondary look next to the bold name.
    m_pageCountLabel->setForegroundRole(QPalette::PlaceholderText);
    QFont caption = m_pageCountLabel->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_pageCountLabel->setFont(caption);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_nameLabel);
    titles->addWidget(m_pageCountLabel);

    auto *openButton = new QPushButton(QStringLiteral("기본 앱으로 열기"), this);
    openButton->setAutoDefault(false);
    connect(openButton, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_path)); });
    auto *closeButton = new QPushButton(QStringLiteral("닫기"), this);
    closeButton->setAutoDefault(false);
    // reject is also what Escape triggers in a QDialog, so both close the sheet the same way.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *header = new QHBoxLayout;
    header->addLayout(titles, 1);
    header->addWidget(openButton);
    header->addWidget(closeButton);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    // One page wide, scaled to the view's width, all pages in one scroll.
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *headerBox = new QWidget(this);
    headerBox->setLayout(header);
    layout->addWidget(headerBox);
    layout->addWidget(divider);
    layout->addWidget(m_view, 1);

    setPath(path);
}

void PDFPreviewSheet::setPath(const QString &path)
{
    // Only a non-empty path equal to the current one returns early; an empty path always goes
    // through, so the constructor still sets the labels when given "".
    if (path == m_path && !m_path.isEmpty())
        return;
    m_path = path;
    m_nameLabel->setText(QFileInfo(path).fileName());
    setWindowTitle(QFileInfo(path).fileName());
    // Any failure (missing, truncated, not a PDF) leaves the document empty and the count out.
    m_pageCount.reset();
    // A load without error that yields zero pages also counts as unreadable and is closed.
    if (m_document->load(path) == QPdfDocument::Error::None && m_document->pageCount() > 0)
        m_pageCount = m_document->pageCount();
    else
        m_document->close();
    // With no count, the label is hidden and its text cleared.
    m_pageCountLabel->setVisible(m_pageCount.has_value());
    m_pageCountLabel->setText(m_pageCount ? QStringLiteral("%1페이지").arg(*m_pageCount)
                                          : QString());
}

} // namespace mossleaf
