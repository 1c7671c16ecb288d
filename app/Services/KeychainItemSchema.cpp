/*
 * Defines the libsecret schema once, on first use, and every keychain call passes it, so stored
 * and looked-up items match on the same name and attributes.
 */
#include "Services/KeychainItemSchema.h"

namespace mossleaf {

const SecretSchema &keychainItemSchema()
{
    // The attribute list ends with a null name, which marks its end for libsecret.
    static const SecretSchema schema = {
        .name = "com.mossleaf.app",
        .flags = SECRET_SCHEMA_NONE,
        .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                       {nullptr, SecretSchemaAttributeType(0)}},
        .reserved = 0,
        .reserved1 = nullptr,
        .reserved2 = nullptr,
        .reserved3 = nullptr,
        .reserved4 = nullptr,
        .reserved5 = nullptr,
        .reserved6 = nullptr,
        .reserved7 = nullptr,
    };
    return schema;
}

} // namespace mossleaf
