#pragma once

#include <QString>

namespace mossleaf {

// Position after the first `count` grapheme clusters, or -1 when the text has no more than that.
qsizetype endOfGraphemes(const QString &text, qsizetype count);

} // namespace mossleaf
