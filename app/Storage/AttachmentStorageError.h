#pragma once

#include "Foundation/MossleafError.h"

namespace mossleaf {

// The two failures of the attachment store that have a message of their own.
class AttachmentStorageError : public MossleafError
{
public:
    enum class Kind { invalidBase64, notFound };

    explicit AttachmentStorageError(Kind kind);

    static AttachmentStorageError invalidBase64()
    {
        return AttachmentStorageError(Kind::invalidBase64);
    }
    static AttachmentStorageError notFound() { return AttachmentStorageError(Kind::notFound); }

    Kind kind() const { return m_kind; }

    bool operator==(const AttachmentStorageError &other) const { return m_kind == other.m_kind; }

private:
    Kind m_kind;
};

} // namespace mossleaf
