#pragma once

#include <QString>

namespace mossleaf {

// Reads and writes a diagram's SVG text; failures throw MossleafError with the Korean message
// the viewer shows.
class SVGFile
{
public:
    static constexpr qint64 maximumBytes = 50 * 1024 * 1024;

    // The whole file as strict UTF-8, unchanged.
    static QString read(const QString &path);
    // Exactly the text's UTF-8 bytes, replacing the file only once they are all written.
    static void write(const QString &path, const QString &svgText);

    SVGFile() = delete;
};

} // namespace mossleaf
