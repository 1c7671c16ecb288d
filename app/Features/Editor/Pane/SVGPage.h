#pragma once

#include <QString>

namespace mossleaf {

// The page that shows a diagram note's drawing. The drawing comes from files and synced notes, so
// the page forbids everything but inline styles and data: images.
class SVGPage
{
public:
    static const QString contentSecurityPolicy;

    // The SVG text is inserted raw, so its markup becomes part of the page.
    static QString html(const QString &svgText);

    SVGPage() = delete;
};

} // namespace mossleaf
