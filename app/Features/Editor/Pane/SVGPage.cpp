#include "Features/Editor/Pane/SVGPage.h"

namespace mossleaf {

const QString SVGPage::contentSecurityPolicy =
    QStringLiteral("default-src 'none'; style-src 'unsafe-inline'; img-src data:");

QString SVGPage::html(const QString &svgText)
{
    // The policy stands before anything of the drawing, so nothing in it can loosen it.
    return QStringLiteral("<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"") +
           contentSecurityPolicy +
           QStringLiteral("\"></head><body style=\"margin:0;display:flex;align-items:center;"
                          "justify-content:center;background:white;\">\n") +
           svgText + QStringLiteral("\n</body></html>");
}

} // namespace mossleaf
