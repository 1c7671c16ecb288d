#pragma once

#include <QFont>

namespace mossleaf {

// The caption style of the system's small texts: the given font at 85 % of its size.
QFont captionFont(QFont font);

} // namespace mossleaf
