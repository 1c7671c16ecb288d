#pragma once

namespace mossleaf {

// Whether an editor pane lets the user change the document or only shows it.
enum class PaneDisplayMode { edit, preview };

} // namespace mossleaf
