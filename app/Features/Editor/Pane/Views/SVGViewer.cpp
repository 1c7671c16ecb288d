/*
 * Import and export buttons above a stacked area that shows either a placeholder label or an
 * SVGRenderView. setSvgText picks the current page and enables export only for non-empty text.
 * importSVG reads a chosen file and hands the text to onImport without showing it, so the caller
 * has to pass it back through setSvgText. Dialogs come from the injected SVGFileDialogs, and
 * MossleafError from reading or writing becomes an error alert.
 */
#include "Features/Editor/Pane/Views/SVGViewer.h"

#include "Features/Common/Views/ErrorAlert.h"
#include "Features/Editor/Pane/SVGFile.h"
#include "Features/Editor/Pane/Views/SVGFileDialogs.h"
#include "Features/Editor/Pane/Views/SVGRenderView.h"
#include "Foundation/MossleafError.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>

namespace mossleaf {

SVGViewer::SVGViewer(ImportAction onImport, std::unique_ptr<SVGFileDialogs> dialogs,
                     QWidget *parent)
    : QWidget(parent), m_onImport(std::move(onImport)), m_dialogs(std::move(dialogs))
{
    m_importButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                     QStringLiteral("SVG 불러오기"));
    m_exportButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                     QStringLiteral("SVG로 저장"));
    connect(m_importButton, &QPushButton::clicked, this, &SVGViewer::importSVG);
    connect(m_exportButton, &QPushButton::clicked, this, &SVGViewer::exportSVG);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addWidget(m_importButton);
    buttons->addStretch();
    buttons->addWidget(m_exportButton);

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    m_emptyView = new QLabel(QStringLiteral("SVG 파일을 불러오세요\n\n위의 \"SVG 불러오기\"로 .svg "
                                            "파일을 열면 여기 보여줘요."));
    m_emptyView->setTextFormat(Qt::PlainText);
    m_emptyView->setAlignment(Qt::AlignCenter);
    m_emptyView->setWordWrap(true);
    m_content = new QStackedLayout;
    m_content->addWidget(m_emptyView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(buttons);
    layout->addWidget(divider);
    layout->addLayout(m_content, 1);
    // Starting with empty text puts the placeholder on screen and disables export before any
    // drawing arrives.
    setSvgText(QString());
}

SVGViewer::~SVGViewer() = default;

void SVGViewer::setSvgText(const QString &svgText)
{
    m_svgText = svgText;
    m_exportButton->setEnabled(!svgText.isEmpty());
    if (svgText.isEmpty()) {
        // The web view goes with the drawing, as it would leave the view hierarchy.
        delete m_renderView;
        // Nulling the pointer makes the next non-empty text build a fresh view, with a fresh
        // profile.
        m_renderView = nullptr;
        m_content->setCurrentWidget(m_emptyView);
        return;
    }
    if (!m_renderView) {
        m_renderView = new SVGRenderView;
        m_content->addWidget(m_renderView);
    }
    m_renderView->setSvgText(svgText);
    m_content->setCurrentWidget(m_renderView);
}

void SVGViewer::importSVG()
{
    const std::optional<QString> path = m_dialogs->openPath(this);
    if (!path)
        return;
    try {
        const QString text = SVGFile::read(*path);
        // The text is not stored or shown here; it reaches the screen only if the caller passes it
        // back through setSvgText.
        m_onImport(text);
    } catch (const MossleafError &error) {
        showError(error.message());
    }
}

void SVGViewer::exportSVG()
{
    // The disabled button already stops this for empty text; the check also covers direct calls.
    if (m_svgText.isEmpty())
        return;
    const std::optional<QString> path = m_dialogs->savePath(this);
    if (!path)
        return;
    try {
        SVGFile::write(*path, m_svgText);
    } catch (const MossleafError &error) {
        showError(error.message());
    }
}

void SVGViewer::showError(const QString &message)
{
    QMessageBox *alert = makeErrorAlert(message, this);
    // The alert frees itself when closed, and open() returns at once instead of blocking as exec()
    // would.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("svgErrorAlert"));
    alert->open();
}

} // namespace mossleaf
