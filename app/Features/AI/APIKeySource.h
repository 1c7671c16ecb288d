#pragma once

namespace mossleaf {

// Where the key in use comes from.
enum class APIKeySource { keychain, environmentVariable, none };

} // namespace mossleaf
