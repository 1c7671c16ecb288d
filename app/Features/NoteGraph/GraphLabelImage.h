#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

namespace mossleaf {

// A note title drawn into a texture for a label quad: white text on transparent, so the renderer
// tints it with the label's colour. The whole title is always drawn, as plain text; a title too
// wide for the largest texture is drawn smaller, never cut.
struct GraphLabelImage
{
    static constexpr qreal fontSize = 3.6;
    static constexpr qreal pixelsPerUnit = 20;
    static constexpr int defaultMaxTextureSize = 8192;

    QImage image;
    // The quad's size in scene units; the title's width at its font size, whatever the texture.
    QSizeF size;

    static GraphLabelImage render(const QString &title, bool bold,
                                  int maxTextureSize = defaultMaxTextureSize);
};

} // namespace mossleaf
