#include "Features/Sync/DriveItemListResponse.h"
#include "Features/Sync/GraphNotePayload.h"
#include "Features/Sync/OAuthTokenSet.h"
#include "Features/Sync/SyncMetadata.h"
#include "Features/Sync/TokenResponse.h"
#include "Storage/DecodingError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace mossleaf;

namespace {

[[noreturn]] void violated(const char *property)
{
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

// A record read from the input writes bytes that read back to a record writing the same bytes.
template <typename Record> void checkStableEncoding(const QByteArray &input, const char *property)
{
    QByteArray written;
    try {
        written = Record::decode(input).encoded();
    } catch (const DecodingError &) {
        return;
    }
    try {
        if (Record::decode(written).encoded() != written)
            violated(property);
    } catch (const DecodingError &) {
        violated(property);
    }
}

template <typename Record> void checkDecodes(const QByteArray &input)
{
    try {
        Record::decode(input);
    } catch (const DecodingError &) {
    }
}

} // namespace

// Feeds the sync folder's package metadata reader and the web-API provider's wire records:
// whatever a hostile folder or service sends must be read or refused, never crash, and what is
// read must write back stably.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<SyncMetadata> metadata = SyncMetadata::decode(input)) {
        const QByteArray written = metadata->encoded();
        const std::optional<SyncMetadata> reread = SyncMetadata::decode(written);
        if (!reread || reread->encoded() != written)
            violated("metadata encoding is stable");
    }
    checkStableEncoding<OAuthTokenSet>(input, "token set encoding is stable");
    checkStableEncoding<GraphNotePayload>(input, "note payload encoding is stable");
    checkDecodes<TokenResponse>(input);
    checkDecodes<DriveItemListResponse>(input);
    return 0;
}
