/*
 * Fuzz entry for libFuzzer. Feeds one input to the EditorDocument decoder and to each bridge
 * payload decoder. A decode that rejects the input with JSONCodingError is an expected outcome.
 * Any other exception, crash, or broken round-trip property aborts the run, so the fuzzer records
 * the input.
 */
#include "Document/EditorDocument.h"
#include "Document/JSONCodingError.h"
#include "Features/Editor/Bridge/BridgeErrorPayload.h"
#include "Features/Editor/Bridge/DocChangedPayload.h"
#include "Features/Editor/Bridge/EditorSelectionState.h"
#include "Features/Editor/Bridge/HeadingsChangedPayload.h"
#include "Features/Editor/Bridge/OpenAttachmentPayload.h"
#include "Features/Editor/Bridge/OpenExternalLinkPayload.h"
#include "Features/Editor/Bridge/SaveAttachmentPayload.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace mossleaf;

namespace {

// A broken round trip is as much a finding as a crash.
void require(bool condition, const char *what)
{
    // Aborting turns a failed property into a crash the fuzzer saves, just like a memory fault.
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// Only JSONCodingError is caught. Any other exception leaves the call and stops the run.
template <typename Decode> void attempt(Decode decode)
{
    try {
        decode();
    } catch (const JSONCodingError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    attempt([&] {
        // A decoded document must re-encode to bytes that decode to an equal document. Re-encoding
        // that document must give the same bytes again.
        const EditorDocument document = EditorDocument::decode(input);
        document.plainText();
        const QByteArray written = document.jsonData();
        const EditorDocument reread = EditorDocument::decode(written);
        require(reread == document, "decode(encode(document)) == document");
        require(reread.jsonData() == written, "encoding is stable");
    });
    // Reading plainText from the payload's document also exercises a document decoded inside
    // another JSON envelope.
    attempt([&] { DocChangedPayload::decode(input).document().plainText(); });
    attempt([&] { HeadingsChangedPayload::decode(input); });
    attempt([&] { HeadingOutlineItem::decode(input); });
    attempt([&] { EditorSelectionState::decode(input); });
    attempt([&] { OpenExternalLinkPayload::decode(input); });
    attempt([&] { SaveAttachmentPayload::decode(input); });
    attempt([&] { OpenAttachmentPayload::decode(input); });
    attempt([&] { BridgeErrorPayload::decode(input); });
    return 0;
}
