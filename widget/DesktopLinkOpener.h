#pragma once

#include "LinkOpener.h"

namespace mossleaf {

// Opens links through the desktop (xdg-open on X11), which starts Mossleaf or hands the link to
// the running instance.
class DesktopLinkOpener : public LinkOpener
{
public:
    void open(const QUrl &url) override;
};

} // namespace mossleaf
