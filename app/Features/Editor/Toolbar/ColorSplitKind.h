#pragma once

#include "Features/Editor/Toolbar/NamedColor.h"

#include <QList>
#include <QString>

namespace mossleaf {

// Which colour attribute of the selected text a colour control sets.
enum class ColorSplitKind { text, highlight };

// The fixed texts, palette and stored setting of one kind.
struct ColorSplitKindInfo
{
    QString title;
    QString help;
    const QList<NamedColor> &palette;
    QString defaultHex;
    QString storageKey;
    QString clearTitle;

    static const ColorSplitKindInfo &of(ColorSplitKind kind);
};

} // namespace mossleaf
