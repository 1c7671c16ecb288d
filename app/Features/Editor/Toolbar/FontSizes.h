#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace mossleaf {

// The sizes the font size menu offers and the typed size of its prompt.
class FontSizes
{
public:
    FontSizes() = delete;

    // Larger typed sizes are refused: they overflow the integer sizes of the export writers
    // and no page shows them usefully.
    static constexpr qint64 maximumCustomSize = 1000;

    static const QList<int> &presets();
    // The "size" argument of "setFontSize": the digits followed by "pt".
    static QString sizeArgument(qint64 size);
    // The prompt's message, naming every preset.
    static QString promptMessage();
    // A typed size: an optional sign and ASCII digits, spaces around them ignored, from 1 to
    // maximumCustomSize; nothing for anything else.
    static std::optional<qint64> parseCustomSize(const QString &text);
};

} // namespace mossleaf
