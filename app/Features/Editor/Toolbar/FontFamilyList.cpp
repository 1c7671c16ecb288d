/*
 * Builds the family list for the font menu. The installed families are read from QFontDatabase
 * once, then cleaned and ordered by sorted, which can also be applied to any reported list.
 */
#include "Features/Editor/Toolbar/FontFamilyList.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace mossleaf {

const QStringList &FontFamilyList::installed()
{
    static const QStringList families = sorted(QFontDatabase::families());
    return families;
}

QStringList FontFamilyList::sorted(const QStringList &reported)
{
    // Matches a trailing bracketed suffix with no brackets inside, so "Sans [Foundry]" gives
    // "Sans". It is static so the pattern is compiled once.
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\[\\]]*\\]$"));
    QStringList families;
    for (const QString &family : reported) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        QString name = family;
        name.remove(foundry);
        // Normalising before removeDuplicates means names that differ only in composed or
        // decomposed form, or only in their foundry suffix, collapse to one entry.
        name = name.normalized(QString::NormalizationForm_C);
        if (!name.isEmpty())
            families.append(name);
    }
    families.removeDuplicates();
    // QString orders by UTF-16 units, which puts characters beyond the BMP before U+E000.
    std::vector<std::pair<QList<uint>, QString>> keyed;
    for (const QString &family : std::as_const(families))
        keyed.emplace_back(family.toUcs4(), family);
    // Pairs compare by their scalar lists first, and duplicates are already gone, so the QString
    // member never decides the order.
    std::sort(keyed.begin(), keyed.end());
    families.clear();
    for (const auto &[scalars, family] : keyed)
        families.append(family);
    return families;
}

} // namespace mossleaf
