/*
 * Fills the menu with a system-default item wired to the unset callback, then a separator, then
 * one item per family in list order. Each family item is drawn in its own typeface at 13 pixels
 * and passes its exact listed name to setFamily.
 */
#include "Features/Editor/Toolbar/Views/FontFamilyMenu.h"

#include "Features/Common/Views/MenuText.h"

namespace mossleaf {

FontFamilyMenu::FontFamilyMenu(const QStringList &families, SetFamily setFamily,
                               std::function<void()> unsetFamily, QWidget *parent)
    : QMenu(parent)
{
    addAction(QStringLiteral("시스템 기본"), this, std::move(unsetFamily));
    addSeparator();
    for (const QString &family : families) {
        QAction *item =
            addAction(MenuText::verbatim(family), this, [setFamily, family] { setFamily(family); });
        QFont face;
        face.setFamilies({family});
        face.setPixelSize(13);
        item->setFont(face);
    }
}

} // namespace mossleaf
