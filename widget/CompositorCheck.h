#pragma once

namespace mossleaf {

// Whether a compositing manager runs on the display, so that translucent windows show the
// desktop behind them instead of black.
class CompositorCheck
{
public:
    static bool isCompositing();
};

} // namespace mossleaf
