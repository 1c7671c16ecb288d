#pragma once

#include "Features/AI/AISettings.h"

namespace mossleaf {

// The AI settings in the user's settings, as JSON bytes under "Mossleaf.aiSettings". Holds nothing;
// every load reads the settings again. Safe from any thread.
class AISettingsStore
{
public:
    static constexpr const char *storageKey = "Mossleaf.aiSettings";

    // Missing, damaged or mistyped settings give the defaults and stay stored as they are.
    AISettings load() const;
    // Settings that cannot be written store nothing; the last stored value stays.
    void save(const AISettings &settings) const;
};

} // namespace mossleaf
