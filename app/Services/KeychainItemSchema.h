#pragma once

#include <libsecret/secret.h>

namespace mossleaf {

// The one schema of the application's keyring items: they are found by exactly the attributes
// service and account (and the schema name libsecret adds).
const SecretSchema &keychainItemSchema();

} // namespace mossleaf
