#pragma once

#include <QStringList>

namespace mossleaf {

// The font families the family menu offers.
class FontFamilyList
{
public:
    FontFamilyList() = delete;

    // The installed families, read and sorted once per process.
    static const QStringList &installed();
    // Family names as the font database reports them, without the " [foundry]" Qt adds to
    // names several foundries share, without private families and repeats, in NFC, ordered by
    // their Unicode scalar values.
    static QStringList sorted(const QStringList &reported);
};

} // namespace mossleaf
