#pragma once

#include <QUrl>

namespace mossleaf {

// Hands a mossleaf: link to whatever opens it; tests record the links instead.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

} // namespace mossleaf
