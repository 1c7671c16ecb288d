#pragma once

#include <QMenu>
#include <QStringList>

#include <functional>

namespace mossleaf {

// The items of the font family menu: "시스템 기본", then every family drawn in its own
// typeface. Built once; a chosen item hands over the family name exactly as listed.
class FontFamilyMenu : public QMenu
{
    Q_OBJECT

public:
    using SetFamily = std::function<void(const QString &family)>;

    FontFamilyMenu(const QStringList &families, SetFamily setFamily,
                   std::function<void()> unsetFamily, QWidget *parent = nullptr);
};

} // namespace mossleaf
