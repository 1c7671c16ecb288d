#pragma once

#include <QWebEngineView>

namespace mossleaf {

class SVGSchemeHandler;
class SVGWebPage;

// Shows a drawing inertly: its own off-the-record profile without scripts, file or remote
// access, the page served by its own scheme and nothing else fetched, no navigation after load.
class SVGRenderView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit SVGRenderView(QWidget *parent = nullptr);
    ~SVGRenderView() override;

    // Reloads only when the text differs from the one shown.
    void setSvgText(const QString &svgText);
    const QString &svgText() const { return m_svgText; }
    SVGWebPage *svgPage() const { return m_page; }

private:
    QString m_svgText;
    quint64 m_generation = 0;
    SVGSchemeHandler *m_handler = nullptr;
    SVGWebPage *m_page = nullptr;
};

} // namespace mossleaf
