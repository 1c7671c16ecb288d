#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace mossleaf {

class SVGFileDialogs;
class SVGRenderView;

// A diagram note's drawing with buttons to import an SVG file and to export the drawing. It
// keeps no note data: the caller passes the text in and takes imported text through onImport.
class SVGViewer : public QWidget
{
    Q_OBJECT

public:
    using ImportAction = std::function<void(const QString &svgText)>;

    SVGViewer(ImportAction onImport, std::unique_ptr<SVGFileDialogs> dialogs,
              QWidget *parent = nullptr);
    ~SVGViewer() override;

    void setSvgText(const QString &svgText);
    const QString &svgText() const { return m_svgText; }

    void importSVG();
    void exportSVG();

    // The parts tests look at; the render view exists only while there is a drawing.
    QPushButton *importButton() const { return m_importButton; }
    QPushButton *exportButton() const { return m_exportButton; }
    QLabel *emptyView() const { return m_emptyView; }
    SVGRenderView *renderView() const { return m_renderView; }

private:
    void showError(const QString &message);

    ImportAction m_onImport;
    std::unique_ptr<SVGFileDialogs> m_dialogs;
    QString m_svgText;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QLabel *m_emptyView = nullptr;
    QStackedLayout *m_content = nullptr;
    SVGRenderView *m_renderView = nullptr;
};

} // namespace mossleaf
