#include "Features/Sync/SyncMetadata.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace mossleaf;

// Feeds the sync folder's package metadata reader: whatever a hostile folder holds must be read
// or refused, never crash, and what is read must write back stably.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<SyncMetadata> metadata = SyncMetadata::decode(input);
    if (!metadata)
        return 0;
    const QByteArray written = metadata->encoded();
    const std::optional<SyncMetadata> reread = SyncMetadata::decode(written);
    if (!reread || reread->encoded() != written) {
        std::fprintf(stderr, "property violated: metadata encoding is stable\n");
        std::abort();
    }
    return 0;
}
