#include "Features/NoteList/NoteDragPayload.h"

#include <QMimeData>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace mossleaf;

namespace {

// A broken round trip is as much a finding as a crash.
void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

} // namespace

// Drag payloads come from any process: whatever the bytes, reading ends, and what reads as a
// payload survives writing and reading again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<NoteDragPayload> payload = NoteDragPayload::decode(input);

    QMimeData drop;
    drop.setData(NoteDragPayload::mimeType(), input);
    const QSet<QUuid> read = NoteDragPayload::readNoteIDs({&drop});
    if (!payload) {
        require(read.isEmpty(), "an unreadable payload yields no ids");
        return 0;
    }
    require(read == QSet<QUuid>(payload->noteIDs.cbegin(), payload->noteIDs.cend()),
            "the drop reads the payload's ids");
    const QByteArray written = payload->encode();
    const std::optional<NoteDragPayload> reread = NoteDragPayload::decode(written);
    require(reread && *reread == *payload, "decode(encode(payload)) == payload");
    const QByteArray identifiers = written.mid(qsizetype(sizeof(R"({"noteIDs":)") - 1));
    require(identifiers.toUpper() == identifiers, "identifiers are written in upper case");
    return 0;
}
